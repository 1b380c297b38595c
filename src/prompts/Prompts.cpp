#include "Prompts.h"

#include <QAbstractButton>
#include <QDialog>
#include <QFileDialog>
#include <QFileInfo>
#include <QIcon>
#include <QPushButton>
#include <QRegularExpression>

namespace {

class SilentPrompts : public Prompts
{
public:
    QMessageBox::StandardButton information(QWidget *, const QString &, const QString &,
                                            QMessageBox::StandardButtons buttons, Tie) override
    {
        return buttons & QMessageBox::Ok ? QMessageBox::Ok : QMessageBox::Cancel;
    }
    QMessageBox::StandardButton question(QWidget *, const QString &, const QString &,
                                         QMessageBox::StandardButtons buttons,
                                         QMessageBox::StandardButton, Tie) override
    {
        return buttons & QMessageBox::No ? QMessageBox::No : QMessageBox::Cancel;
    }
    void about(QWidget *, const QString &, const QString &, Tie) override {}
    // Boxes opened before the silence are still those of the prompts in use.
    void dismiss(Tie tie) override;
    int exec(QDialog *) override { return QDialog::Rejected; }
    QString getOpenFileName(QWidget *, const QString &, const QString &, const QString &) override
    {
        return QString();
    }
    int execFileDialog(QFileDialog *) override { return QDialog::Rejected; }
};

Prompts plainPrompts;
SilentPrompts silentPrompts;
Prompts *installed = nullptr;
bool silenced = false;

void SilentPrompts::dismiss(Tie tie)
{
    (installed ? *installed : plainPrompts).dismiss(tie);
}

} // namespace

Prompts::~Prompts() = default;

QMessageBox::StandardButton Prompts::run(QMessageBox &box, Tie tie)
{
    open.append({&box, tie});
    const int result = box.exec();
    for (int i = 0; i < open.size(); ++i) {
        if (open.at(i).box == &box) {
            open.removeAt(i);
            break;
        }
    }
    // As Qt's own static functions read their box.
    if (result == -1)
        return QMessageBox::Cancel;
    return box.standardButton(box.clickedButton());
}

namespace {

// Built as Qt's static functions build theirs (the default button named, or
// else the first that accepts), with the Escape button named, so that a box
// closed from outside answers what Escape answers.
void addButtons(QMessageBox &box, QMessageBox::StandardButtons buttons,
                QMessageBox::StandardButton defaultButton, QMessageBox::StandardButton escape)
{
    for (uint mask = QMessageBox::FirstButton; mask <= QMessageBox::LastButton; mask <<= 1) {
        if (!(buttons & mask))
            continue;
        QPushButton *button = box.addButton(QMessageBox::StandardButton(mask));
        if (box.defaultButton())
            continue;
        if (defaultButton == QMessageBox::NoButton
                ? box.buttonRole(button) == QMessageBox::AcceptRole
                : mask == uint(defaultButton))
            box.setDefaultButton(button);
    }
    if (buttons & escape)
        box.setEscapeButton(escape);
}

} // namespace

QMessageBox::StandardButton Prompts::information(QWidget *parent, const QString &title,
                                                 const QString &text,
                                                 QMessageBox::StandardButtons buttons, Tie tie)
{
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::NoButton, parent);
    addButtons(box, buttons, QMessageBox::NoButton, QMessageBox::Ok);
    return run(box, tie);
}

QMessageBox::StandardButton Prompts::question(QWidget *parent, const QString &title,
                                              const QString &text,
                                              QMessageBox::StandardButtons buttons,
                                              QMessageBox::StandardButton defaultButton, Tie tie)
{
    QMessageBox box(QMessageBox::Question, title, text, QMessageBox::NoButton, parent);
    addButtons(box, buttons, defaultButton, QMessageBox::No);
    return run(box, tie);
}

void Prompts::about(QWidget *parent, const QString &title, const QString &text, Tie tie)
{
    // Qt's about box: the application's icon in place of the information sign.
    QMessageBox box(QMessageBox::Information, title, text, QMessageBox::Ok, parent);
    const QIcon icon = box.windowIcon();
    box.setIconPixmap(icon.pixmap(icon.actualSize(QSize(64, 64))));
    box.setEscapeButton(QMessageBox::Ok);
    run(box, tie);
}

void Prompts::dismiss(Tie tie)
{
    const QList<Open> boxes = open;
    for (const Open &o : boxes) {
        if (o.tie == tie && o.box->escapeButton())
            o.box->escapeButton()->click();
    }
}

int Prompts::exec(QDialog *dialog)
{
    return dialog->exec();
}

namespace {

// The extension of a filter's first pattern: "fz" for "Fenzo Files(*.fz)".
QString extensionOf(const QString &filter)
{
    static const QRegularExpression pattern(QStringLiteral("\\(\\s*\\*\\.([^\\s*?\\[\\]()]+)"));
    return pattern.match(filter).captured(1);
}

// Qt's dialog adds the extension only to a name with no dot anywhere in
// its path; the name saved ends in it (in any letter case) whatever dots
// it holds.
QString withExtension(const QString &name, const QString &extension)
{
    const QString suffix = QLatin1Char('.') + extension;
    if (name.isEmpty() || extension.isEmpty() || name.endsWith(suffix, Qt::CaseInsensitive))
        return name;
    return name + suffix;
}

// Read as the static QFileDialog functions read their dialog.
QString chosenFile(Prompts &prompts, QFileDialog &dialog)
{
    if (prompts.execFileDialog(&dialog) != QDialog::Accepted)
        return QString();
    return dialog.selectedFiles().value(0);
}

} // namespace

QString Prompts::getOpenFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    dialog.setFileMode(QFileDialog::ExistingFile);
    return chosenFile(*this, dialog);
}

QString Prompts::getSaveFileName(QWidget *parent, const QString &caption, const QString &dir,
                                 const QString &filter)
{
    QFileDialog dialog(parent, caption, dir, filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    // The dialog would ask about the name as typed, not the one saved.
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    const QString extension = extensionOf(filter);
    for (;;) {
        const QString name = withExtension(chosenFile(*this, dialog), extension);
        const QFileInfo info(name);
        if (name.isEmpty() || (!info.exists() && !info.isSymLink()))
            return name;
        const QString text =
            QFileDialog::tr("%1 already exists.\nDo you want to replace it?").arg(info.fileName());
        // As the dialog asks it: No unless the user chooses otherwise.
        if (question(parent, caption, text, QMessageBox::Yes | QMessageBox::No, QMessageBox::No)
            == QMessageBox::Yes)
            return name;
        // No goes back to the dialog, as with the dialog's own question.
        dialog.selectFile(name);
    }
}

int Prompts::execFileDialog(QFileDialog *dialog)
{
    return dialog->exec();
}

Prompts &Prompts::current()
{
    if (silenced)
        return silentPrompts;
    return installed ? *installed : plainPrompts;
}

void Prompts::setSilent(bool silent)
{
    silenced = silent;
}

void Prompts::install(Prompts *prompts)
{
    installed = prompts;
}
