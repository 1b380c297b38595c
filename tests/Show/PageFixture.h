#pragma once
// Shared by the channel-page tests: a page built on a parameter block at its
// start-up defaults (and a cleared shared chart selection), refreshed once, with
// every report it makes from then on recorded as "channel,code,index".
//
//     PageFixture<MicroPhoneWindows> f;
//     f.typeInto("lineEdit_f1", "1000");
//     QCOMPARE(f.reports(), QStringList{"2,4,0"});
//     QCOMPARE(f.rec(1).bandFreq[0], 1000);

#include "AllData.h"
#include "ChannelPage.h"
#include "Chartview.h"
#include "DSlider.h"
#include "MessageCtl.h"

#include <QByteArray>
#include <QLineEdit>
#include <QStringList>
#include <QtTest>

#include <cstring>
#include <memory>

inline QString reportText(int channel, int code, int index)
{
    return QStringLiteral("%1,%2,%3").arg(channel).arg(code).arg(index);
}

// The parameter block as bytes, to show that something left it untouched.
inline QByteArray paramBytes()
{
    return QByteArray(reinterpret_cast<const char *>(&AllData::params), sizeof(AllData::params));
}

inline void resetParams()
{
    AllData::resetState();
}

// The chart selection is one value for every chart of the program.
inline void resetChartSelection()
{
    Chartview chart;
    chart.selectBand(-1);
}

inline int sharedChartSelection()
{
    Chartview chart;
    return chart.selectedIndex();
}

// Calls one of a page's band getters by name ("numToSlider_G" ...); Page is a
// test probe that makes the getters reachable.
template <class Page>
QWidget *callBandGetter(const Page &page, const QString &getter, int index)
{
    if (getter == "numToSlider_G")
        return page.numToSlider_G(index);
    if (getter == "numToLineEdit_G")
        return page.numToLineEdit_G(index);
    if (getter == "numToLineEdit_F")
        return page.numToLineEdit_F(index);
    if (getter == "numToLineEdit_Q")
        return page.numToLineEdit_Q(index);
    return page.numToToolBtn_S(index);
}

template <class Page>
class PageFixture
{
public:
    // prepare runs on the fresh parameter block before the page is built.
    template <class Prepare>
    explicit PageFixture(Prepare prepare)
    {
        resetParams();
        resetChartSelection();
        prepare();
        page = std::make_unique<Page>(nullptr);
        page->resize(1200, 544);
        page->updateData();
        QObject::connect(page.get(), &ChannelPage::sigDataChange, page.get(),
                         [this](const MessageCtl &m) {
                             m_reports << reportText(m.channel, m.code, m.index);
                             itemsSeen += m.items.size();
                         });
    }
    PageFixture() : PageFixture([] {}) {}

    // Reports since the page was refreshed (or since the last clearReports).
    QStringList reports() const { return m_reports; }
    void clearReports() { m_reports.clear(); }

    ChannelParam &rec(int record) const { return AllData::params.channels[record]; }

    template <class W = QWidget>
    W *widget(const QString &name) const
    {
        W *w = page->template findChild<W *>(name);
        if (!w)
            qFatal("no widget %s", qPrintable(name));
        return w;
    }

    Chartview *chart() const { return widget<Chartview>(QStringLiteral("widget_EQ_View")); }

    // The user types into a line edit and presses Return.
    void typeInto(const QString &edit, const QString &text) const
    {
        QLineEdit *e = widget<QLineEdit>(edit);
        e->setText(text);
        QTest::keyClick(e, Qt::Key_Return);
    }

    QString text(const QString &edit) const { return widget<QLineEdit>(edit)->text(); }

    std::unique_ptr<Page> page;
    int itemsSeen = 0;

private:
    QStringList m_reports;
};
