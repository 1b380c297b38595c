// The default prompts with real boxes: dismiss() closes the boxes of its tie
// that are up, as their Escape buttons would, from inside their event loops,
// and leaves every other box alone, whether up at the time or opened later.

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <functional>

#include "Prompts.h"

namespace {

using Tie = Prompts::Tie;
using Button = QMessageBox::StandardButton;

// QuestionYesByDefault differs from Question in its default button alone. It shows that a
// dismissed question gives the answer of Escape, No, even where Enter would give Yes.
enum Kind { Information, Question, QuestionYesByDefault, About };

// Runs inside the event loop of the box opened next.
void insideNextBox(const std::function<void()> &f)
{
    // The zero timer is queued now but fires once an event loop runs. The tests have to call this
    // before the blocking call that opens the box, since nothing after that call runs until the
    // box has closed.
    QTimer::singleShot(0, qApp, f);
}

// The answer of the box, NoButton for the about box, which has none.
Button openBox(Kind kind, Tie tie, const QString &text)
{
    Prompts &prompts = Prompts::current();
    const QString title = QStringLiteral("title");
    switch (kind) {
    case Information:
        return prompts.information(nullptr, title, text, QMessageBox::Ok, tie);
    case Question:
        return prompts.question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::NoButton, tie);
    case QuestionYesByDefault:
        return prompts.question(nullptr, title, text, QMessageBox::Yes | QMessageBox::No,
                                QMessageBox::Yes, tie);
    case About:
        prompts.about(nullptr, title, text, tie);
        return QMessageBox::NoButton;
    }
    // Each enumerator returns inside the switch, so this is reached just for a value outside the
    // enum.
    return QMessageBox::NoButton;
}

Button ask(Tie tie, const QString &text)
{
    return openBox(Question, tie, text);
}

QList<QMessageBox *> boxesUp()
{
    // Hidden boxes are left out because a closed box still exists until the call that opened it
    // returns. The order is that of topLevelWidgets(), which Qt does not promise, so callers must
    // not rely on it.
    QList<QMessageBox *> boxes;
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (auto *box = qobject_cast<QMessageBox *>(w); box && box->isVisible())
            boxes.append(box);
    }
    return boxes;
}

// The boxes are made inside Prompts and the tests get no pointer to them, so they are found by
// their text. Boxes up together therefore need different texts. Null when no visible box has the
// text.
QMessageBox *boxUp(const QString &text)
{
    for (QMessageBox *box : boxesUp()) {
        if (box->text() == text)
            return box;
    }
    return nullptr;
}

// Answers every box still up as a user would, Yes where there is one (not
// what Escape answers), so that no loop is left waiting; their texts.
QStringList answerBoxesUp()
{
    QStringList texts;
    // The list is taken once, before the first click. Clicking hides a box, but its call cannot
    // return while this callback is still running inside its loop, so the remaining pointers stay
    // valid.
    for (QMessageBox *box : boxesUp()) {
        texts.append(box->text());
        // Yes marks a question as answered here, since a dismissed one returns No. The tests tell
        // the two apart by that.
        QAbstractButton *button = box->button(QMessageBox::Yes);
        if (!button)
            button = box->button(QMessageBox::Ok);
        if (button)
            button->click();
        else
            box->reject();
    }
    return texts;
}

} // namespace
// The macro has to stand outside the namespace. It lets the data columns and QFETCH carry these
// types.
Q_DECLARE_METATYPE(Kind)
Q_DECLARE_METATYPE(Prompts::Tie)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class TestPrompts : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { Prompts::install(nullptr); }

    // Runs after each data row. A box left up would otherwise be found by boxesUp() in the next
    // row and spoil its result.
    void cleanup() { QVERIFY(boxesUp().isEmpty()); }

    void dismissClosesABoxOfItsTie_data()
    {
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<Tie>("tie");
        // The expected value is what Escape gives: Ok where it is the sole button, No for a Yes
        // and No question whatever its default, and NoButton from openBox() for the about box.
        QTest::addColumn<Button>("answer"); // what the call returns
        const struct
        {
            const char *name;
            Tie tie;
        } ties[] = {{"connection", Tie::Connection}, {"download", Tie::Download}};
        for (const auto &t : ties) {
            QTest::addRow("information, %s", t.name) << Information << t.tie << QMessageBox::Ok;
            QTest::addRow("question, %s", t.name) << Question << t.tie << QMessageBox::No;
            QTest::addRow("question with Yes the default, %s", t.name)
                << QuestionYesByDefault << t.tie << QMessageBox::No;
            QTest::addRow("about, %s", t.name) << About << t.tie << QMessageBox::NoButton;
        }
    }

    void dismissClosesABoxOfItsTie()
    {
        QFETCH(Kind, kind);
        QFETCH(Tie, tie);
        QFETCH(Button, answer);
        const QString text = QStringLiteral("tied");
        bool shown = false;
        bool closed = false;
        QStringList leftUp;
        insideNextBox([&] {
            QMessageBox *box = boxUp(text);
            shown = box != nullptr;
            // The pointer was fetched before this call because boxUp() skips hidden boxes and
            // could not find the box afterwards.
            Prompts::current().dismiss(tie);
            // The test of shown comes first, so a null box is not dereferenced.
            closed = shown && !box->isVisible();
            // Closes the box if the dismiss did not, so that openBox() below returns and the test
            // fails instead of hanging.
            leftUp = answerBoxesUp();
        });
        const Button got = openBox(kind, tie, text);
        QVERIFY(shown);
        QVERIFY(closed);
        QCOMPARE(leftUp, QStringList{});
        QCOMPARE(got, answer);
    }

    // Two questions up at once, the inner opened from the outer's loop; the
    // dismiss comes from the inner's.
    void dismissLeavesOtherBoxesUp_data()
    {
        QTest::addColumn<Tie>("outer");
        QTest::addColumn<Tie>("inner");
        QTest::addColumn<Tie>("dismissed");
        QTest::newRow("an untied box beneath") << Tie::None << Tie::Connection << Tie::Connection;
        QTest::newRow("a box of another tie beneath")
            << Tie::Download << Tie::Connection << Tie::Connection;
        QTest::newRow("an untied box above") << Tie::Connection << Tie::None << Tie::Connection;
        QTest::newRow("a box of another tie above")
            << Tie::Connection << Tie::Download << Tie::Download;
        QTest::newRow("both of the tie") << Tie::Download << Tie::Download << Tie::Download;
        QTest::newRow("neither of the tie") << Tie::None << Tie::Connection << Tie::Download;
    }

    void dismissLeavesOtherBoxesUp()
    {
        QFETCH(Tie, outer);
        QFETCH(Tie, inner);
        QFETCH(Tie, dismissed);
        const QString outerText = QStringLiteral("outer");
        const QString innerText = QStringLiteral("inner");
        bool bothShown = false;
        QStringList leftUp;
        Button innerAnswer = QMessageBox::NoButton;
        // This callback runs in the outer box's loop and opens the inner box. The one nested in it
        // runs in the inner box's loop, when both are up.
        insideNextBox([&] {
            insideNextBox([&] {
                bothShown = boxUp(outerText) && boxUp(innerText);
                Prompts::current().dismiss(dismissed);
                leftUp = answerBoxesUp();
            });
            // Blocks until the inner box closes, and only then can the outer call return, even if
            // the outer box was closed first.
            innerAnswer = ask(inner, innerText);
        });
        const Button outerAnswer = ask(outer, outerText);
        QVERIFY(bothShown);
        QStringList expectedUp;
        // With outer None, inner Connection and Connection dismissed, "outer" alone is expected to
        // be left up. The outer question then returns Yes from answerBoxesUp() and the inner one
        // No from the dismiss.
        if (outer != dismissed)
            expectedUp.append(outerText);
        if (inner != dismissed)
            expectedUp.append(innerText);
        // Both lists are sorted because the order of the boxes found is not fixed.
        leftUp.sort();
        expectedUp.sort();
        QCOMPARE(leftUp, expectedUp);
        QCOMPARE(outerAnswer, outer == dismissed ? QMessageBox::No : QMessageBox::Yes);
        QCOMPARE(innerAnswer, inner == dismissed ? QMessageBox::No : QMessageBox::Yes);
    }

    void boxOpenedAfterTheDismiss_data()
    {
        QTest::addColumn<QString>("when");
        QTest::newRow("after a dismiss with no box up") << "nothing up";
        QTest::newRow("after the dismissed box has returned") << "returned";
        QTest::newRow("from the dismiss's own callback, the dismissed box not yet returned")
            << "not yet returned";
    }

    void boxOpenedAfterTheDismiss()
    {
        QFETCH(QString, when);
        const Tie tie = Tie::Download;
        const QString laterText = QStringLiteral("later");
        bool laterShown = false;
        Button laterAnswer = QMessageBox::NoButton;
        // Opens a box of the tie already dismissed. It has to stay up until answerBoxesUp() clicks
        // Yes; an answer of No would mean that the earlier dismiss had reached it.
        const auto openLater = [&] {
            insideNextBox([&] {
                laterShown = boxUp(laterText) != nullptr;
                answerBoxesUp();
            });
            laterAnswer = ask(tie, laterText);
        };
        Button firstAnswer = QMessageBox::NoButton;
        if (when == "nothing up") {
            Prompts::current().dismiss(tie);
            openLater();
        } else {
            insideNextBox([&] {
                Prompts::current().dismiss(tie);
                // Here the later box runs its loop inside this callback, while the call that
                // opened the first box is still waiting further down the stack.
                if (when == "not yet returned")
                    openLater();
                answerBoxesUp();
            });
            firstAnswer = ask(tie, QStringLiteral("first"));
            if (when == "returned")
                openLater();
            // Checked in this branch alone, as the "nothing up" row opens no first box.
            QCOMPARE(firstAnswer, QMessageBox::No);
        }
        QVERIFY(laterShown);
        QCOMPARE(laterAnswer, QMessageBox::Yes);
    }
};

// Creates a QApplication, which the message boxes need as widgets.
QTEST_MAIN(TestPrompts)
#include "tst_prompts.moc"
