#pragma once
// Shared by the output page tests: runs a test body on the fixture of any of
// the four output pages, chosen by name from a data table.
//
//     withOutputPage("centre", [] { /* edit the fresh block */ }, [](auto &f) {
//         f.typeInto("lineEdit_Cen", "95");
//     });

#include "PageFixture.h"

#include "CenterWindows.h"
#include "MainOutWindows.h"
#include "SubwooferWindows.h"
#include "SurroundWindows.h"
#include "SwitchButton.h"

#include <QList>
#include <QString>

template <class Prepare, class Body>
void withOutputPage(const QString &name, Prepare prepare, Body body)
{
    if (name == QLatin1String("centre")) {
        PageFixture<CenterWindows> f(prepare);
        body(f);
    } else if (name == QLatin1String("subwoofer")) {
        PageFixture<SubwooferWindows> f(prepare);
        body(f);
    } else if (name == QLatin1String("surround")) {
        PageFixture<SurroundWindows> f(prepare);
        body(f);
    } else if (name == QLatin1String("main")) {
        PageFixture<MainOutWindows> f(prepare);
        body(f);
    } else {
        QFAIL(qPrintable("no output page " + name));
    }
}

template <class Body>
void withOutputPage(const QString &name, Body body)
{
    withOutputPage(name, [] {}, body);
}

// Offsets of the parameter block at which two snapshots differ.
inline QList<int> changedOffsets(const QByteArray &before, const QByteArray &after)
{
    QList<int> offsets;
    for (int i = 0; i < before.size(); ++i) {
        if (before.at(i) != after.at(i))
            offsets << i;
    }
    return offsets;
}

// The bypassed style of the equaliser switch is the blue one.
inline bool showsBypassed(const QWidget *button)
{
    return button->styleSheet().contains(QLatin1String("rgb(41, 41, 252)"));
}
