#include "UpdateDialog.h"

#include "FirmwareFile.h"
#include "LabelText.h"
#include "LinkTypes.h"
#include "PortList.h"
#include "Prompts.h"
#include "UpdateThread.h"
#include "ui_UpdateDialog.h"

#include <QCloseEvent>

using Texts::labelText;

namespace {

UpdateDialog::DownloaderFactory &installedFactory()
{
    static UpdateDialog::DownloaderFactory factory;
    return factory;
}

UpdateThread *createDownloader(QObject *parent)
{
    const UpdateDialog::DownloaderFactory &factory = installedFactory();
    return factory ? factory(parent) : new UpdateThread(parent);
}

// The downloader's codes are shown as they are, in every language.
struct CodeText
{
    int code;
    const char *text;
};
constexpr CodeText kCodeTexts[] = {
    {1, "文件传输头文件出错"},
    {2, "帧数出错"},
    {3, "校验和出错"},
    {4, "设备没有响应"},
    {5, "设备出现错"},
    {UpdateThread::NoAnswer, "设备没有响应"},
    {UpdateThread::PortFailed, "设备没有响应"},
};

QString codeText(int code)
{
    for (const CodeText &entry : kCodeTexts)
        if (entry.code == code)
            return QString::fromUtf8(entry.text);
    return QString();
}

} // namespace

UpdateDialog::UpdateDialog(QWidget *parent) : QDialog(parent), ui(new Ui_UpdateDialog)
{
    ui->setupUi(this);
    ui->file_select->setText(labelText("文件选择"));
    setWindowTitle(labelText("固件更新"));
    setWindowFlags(Qt::WindowCloseButtonHint);
    initProgressBar();

    updateThread = createDownloader(this);
    connect(this, SIGNAL(ReadyWrite(QString,QString,int)), updateThread,
            SLOT(init(QString,QString,int)));
    connect(updateThread, SIGNAL(progress(int)), ui->progressBar, SLOT(setValue(int)));
    connect(updateThread, SIGNAL(progress(int)), this, SLOT(UpData_wait(int)));
    connect(updateThread, SIGNAL(error(int)), this, SLOT(error_window(int)));
    connect(this, SIGNAL(closeSerial()), updateThread, SLOT(closeSerial()));
}

UpdateDialog::~UpdateDialog()
{
    // The port is exclusive: a downloader left behind would keep the device
    // from being connected, or go on flashing with no window.
    if (updateThread)
        updateThread->shutdown();
    updateThread = nullptr;
    delete ui;
}

void UpdateDialog::setDownloaderFactory(DownloaderFactory factory)
{
    installedFactory() = std::move(factory);
}

void UpdateDialog::initProgressBar()
{
    ui->progressBar->setRange(0, 100);
    ui->progressBar->setValue(0);
}

void UpdateDialog::on_file_select_clicked()
{
    const QString path = Prompts::current().getOpenFileName(this, labelText("打开文件"),
                                                            QString(), tr("Files(*.bin)"));
    ui->label_address->setText(path);
}

void UpdateDialog::on_updata_clicked()
{
    // The downloader checks the file again when it starts: it may change.
    if (!FirmwareFile::acceptable(ui->label_address->text())) {
        inform(labelText("请先选择更新文件!"));
        return;
    }
    setEnabled(false);
    // Ports left by an earlier attempt would be tried before the device.
    portQueue.clear();
    for (const PortEntry &entry : availablePortList())
        portQueue.append(entry.name);
    if (portQueue.isEmpty()) {
        inform(codeText(UpdateThread::NoAnswer));
        setEnabled(true);
        return;
    }
    baudRate = SerialLink::BaudRate;
    downloading = true;
    startOnNextPort();
}

void UpdateDialog::startOnNextPort()
{
    emit ReadyWrite(ui->label_address->text(), portQueue.takeFirst(), baudRate);
}

void UpdateDialog::UpData_wait(int percent)
{
    if (!downloading || percent != 100)
        return;
    downloading = false;
    Prompts::current().dismiss(Prompts::Tie::Download);
    emit closeSerial();
    setEnabled(true);
    inform(labelText("更新已经完成"));
    ui->progressBar->setValue(0);
}

void UpdateDialog::error_window(int code)
{
    if (!downloading)
        return;
    const bool portGone = code == UpdateThread::NoAnswer || code == UpdateThread::PortFailed;
    if (portGone && !portQueue.isEmpty()) {
        startOnNextPort();
        return;
    }
    endDownload(codeText(code));
}

void UpdateDialog::endDownload(const QString &text)
{
    downloading = false;
    Prompts::current().dismiss(Prompts::Tie::Download);
    inform(text);
    setEnabled(true);
}

void UpdateDialog::inform(const QString &text)
{
    Prompts::current().information(this, labelText("更新"), text, QMessageBox::Ok);
}

void UpdateDialog::closeEvent(QCloseEvent *event)
{
    // Also before the first percentage: the header exchange and the pause
    // after it are part of the download.
    if (downloading) {
        // The download goes on behind the box: it closes when the download
        // ends, so that the end is not told under a stale request to wait.
        Prompts::current().information(this, labelText("更新"),
                                       labelText("请等待固件更新完成!"), QMessageBox::Ok,
                                       Prompts::Tie::Download);
        event->ignore();
        return;
    }
    QDialog::closeEvent(event);
}
