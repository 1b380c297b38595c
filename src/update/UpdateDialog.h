#pragma once
// The modal dialog in which the user picks a firmware image and sends it to
// the device. It drives one downloader across the computer's serial ports:
// when a port does not open, does not answer or fails, the next one is
// tried, until a download completes or no port is left.

#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>

class QCloseEvent;
class UpdateThread;
class Ui_UpdateDialog;

class UpdateDialog : public QDialog
{
    Q_OBJECT

public:
    explicit UpdateDialog(QWidget *parent = nullptr);
    ~UpdateDialog() override;

    // How each dialog creates its downloader; an empty function restores the
    // real one. Tests put their own in its place.
    using DownloaderFactory = std::function<UpdateThread *(QObject *parent)>;
    static void setDownloaderFactory(DownloaderFactory factory);

signals:
    void ReadyWrite(QString flag, QString portName, int baudRate);
    void closeSerial();

public slots:
    void on_file_select_clicked();
    void on_updata_clicked();
    void UpData_wait(int percent);
    void error_window(int code);

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void initProgressBar();
    void startOnNextPort();
    void endDownload(const QString &text);
    void inform(const QString &text);

    QStringList portQueue; // ports still to be tried in this download, front first
    int baudRate = 0;
    Ui_UpdateDialog *ui = nullptr;
    UpdateThread *updateThread = nullptr;
    // A download this dialog started is under way (the dialog does not
    // close meanwhile); codes and progress that arrive at any other time
    // belong to nobody.
    bool downloading = false;
};
