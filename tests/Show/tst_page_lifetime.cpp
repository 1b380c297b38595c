// A page closed while one of its line edits holds the focus: the edit's
// editingFinished must not reach a page that is already half destroyed.

#include "AllData.h"
#include "CenterWindows.h"
#include "EffectWindows.h"
#include "MainOutWindows.h"
#include "MicroPhoneWindows.h"
#include "MusicWindows.h"
#include "SubwooferWindows.h"
#include "SurroundWindows.h"

#include <QApplication>
#include <QLineEdit>
#include <QtTest>

#include <cstring>
#include <functional>

// Each row builds a page on the heap, leaves an unfinished text in its focused frequency edit and
// deletes the page. A late handler would show itself in the report count or in the parameter
// block.
class PageLifetimeTest : public QObject
{
    Q_OBJECT

private slots:
    void destroyedWithFocusedEdit_data();
    void destroyedWithFocusedEdit();
};

using PageMaker = std::function<ChannelPage *()>;
// Lets a std::function travel through a test data column and QFETCH.
Q_DECLARE_METATYPE(PageMaker)

void PageLifetimeTest::destroyedWithFocusedEdit_data()
{
    QTest::addColumn<PageMaker>("make");
    // The explicit PageMaker is needed because a bare lambda has a type of its own, which the
    // column would not accept.
    QTest::newRow("music") << PageMaker([] { return new MusicWindows; });
    QTest::newRow("microphone") << PageMaker([] { return new MicroPhoneWindows; });
    QTest::newRow("effect") << PageMaker([] { return new EffectWindows; });
    QTest::newRow("centre") << PageMaker([] { return new CenterWindows; });
    QTest::newRow("subwoofer") << PageMaker([] { return new SubwooferWindows; });
    QTest::newRow("surround") << PageMaker([] { return new SurroundWindows; });
    QTest::newRow("main output") << PageMaker([] { return new MainOutWindows; });
}

void PageLifetimeTest::destroyedWithFocusedEdit()
{
    QFETCH(PageMaker, make);
    // The block is static and shared by all rows, so it is rebuilt to keep one row's values out of
    // the next.
    std::memset(&AllData::params, 0, sizeof(AllData::params));
    AllData::initDefaultData();

    ChannelPage *page = make();
    page->resize(1200, 544);
    page->show();
    QApplication::setActiveWindow(page);
    // The edit can gain keyboard focus only in an active window.
    QVERIFY(QTest::qWaitForWindowActive(page));
    page->updateData();

    QLineEdit *edit = page->findChild<QLineEdit *>("lineEdit_f1");
    QVERIFY(edit);
    edit->setFocus();
    QTRY_VERIFY(edit->hasFocus());
    // setText does not emit editingFinished, so this text is still unconfirmed when the page dies.
    edit->setText("1234");

    int reports = 0;
    // Connected after the set-up, so that just the destruction is counted.
    connect(page, &ChannelPage::sigDataChange, this, [&reports] { ++reports; });
    // A deep copy. It catches a write that sends no report.
    const QByteArray before(reinterpret_cast<const char *>(&AllData::params), sizeof(AllData::params));
    delete page; // under the sanitizers a late report is a use after destruction

    QCOMPARE(reports, 0);
    QCOMPARE(QByteArray(reinterpret_cast<const char *>(&AllData::params), sizeof(AllData::params)), before);
}

QTEST_MAIN(PageLifetimeTest)
#include "tst_page_lifetime.moc"
