// The main window's reply dispatch: what each answer the link controller
// accepts does to the parameter block, the pages and the connection.

#include "MainWindow.h"

#include "AllData.h"
#include "HomeWindow.h"
#include "Protocol.h"

#include <QDebug>
#include <QTimer>


namespace {

constexpr int kResetRereadMs = 1000;
// An effect block holds three bands for each of its two records, whatever their stored bandCount
// says.
constexpr int kEffectBands = 3;

// Reads a data block from its front; bytes beyond its end count as 0, so a
// short block never reads past itself.
class BlockReader
{
public:
    explicit BlockReader(const QByteArray &bytes) : data(bytes) {}

    quint8 byte() { return pos < data.size() ? quint8(data.at(pos++)) : 0; }

    // Big-endian; a lone last byte is the high byte.
    int frequency()
    {
        // Read in its own statement because the operands of + may be evaluated in either order.
        // Bytes 0x03 0xE8 give 3 * 256 + 232 = 1000.
        const int high = byte();
        return high * 256 + byte();
    }

private:
    // A reference, not a copy: the block must outlive the reader.
    const QByteArray &data;
    int pos = 0;
};

void readBytes(BlockReader &reader, uint8_t *into, int n)
{
    for (int i = 0; i < n; ++i)
        into[i] = reader.byte();
}

void readFrequencies(BlockReader &reader, int32_t *into, int n)
{
    for (int i = 0; i < n; ++i)
        into[i] = reader.frequency();
}

} // namespace

void MainWindow::onReadyRead(CommunicationType link, QByteArray answer)
{
    if (answer.isEmpty())
        return;
    // The cast keeps channel bytes from 128 up from turning negative where char is signed.
    const int t = quint8(answer.at(0));
    answer.remove(0, 1);

    // Tested before the device check below, which would drop the data blocks of other channels.
    if (!answer.isEmpty() && quint8(answer.at(0)) == Frame::DataBlockMarker
        && Channel::isChannel(t)) {
        parseDataBlock(answer.mid(1), t);
        homeWindow->updateData();
        return;
    }
    // Acknowledgements of channel commands, the heartbeat's echo.
    if (t != Channel::Device)
        return;

    qDebug() << "[" << "mainwindow" << "]" << "[" << 1049 << "]" << answer.toHex() << 6;

    using Handler = void (MainWindow::*)(const CommunicationType &, const QByteArray &);
    struct Route
    {
        int subCode;
        Handler handler;
    };
    static const Route kRoutes[] = {
        {DeviceCode::Handshake, &MainWindow::onHandshakeAnswer},
        {DeviceCode::ReadAll, &MainWindow::onFullDump},
        {DeviceCode::RecallPreset, &MainWindow::onRecalledPreset},
        {DeviceCode::PushPreset, &MainWindow::onPushAnswer},
        {DeviceCode::FactoryReset, &MainWindow::onFactoryResetAnswer},
    };
    // The sub-code stays at the front of the answer passed on, so handlers that need the data skip
    // one byte.
    const int subCode = answer.isEmpty() ? 0 : quint8(answer.at(0));
    for (const Route &route : kRoutes) {
        if (route.subCode == subCode) {
            (this->*route.handler)(link, answer);
            return;
        }
    }
}

void MainWindow::onHandshakeAnswer(const CommunicationType &link, const QByteArray &)
{
    // An answer nobody waits for must neither switch the link nor start another full read.
    if (!AllData::awaitingHandshake)
        return;
    AllData::currentLink = link;
    handshakePending = false;
    // The connection is completed in onFullDump, once this read is answered.
    sendCommand(Channel::Device, DeviceCode::ReadAll, -1, -1);
}

void MainWindow::onFullDump(const CommunicationType &, const QByteArray &rest)
{
    QByteArray body = rest.mid(1);
    AllData::modelFromBytes(body);
    homeWindow->updateData();
    applyLockState();
    updateLockButton();
    updateModeChecks(AllData::params.userMode, 0);
    // Both the read after a handshake and the one after a factory reset end here. Clearing the
    // flag lets the next dump count as a new connection; the early return leaves title and
    // heartbeat as they are.
    if (AllData::factoryResetPending) {
        AllData::factoryResetPending = false;
        showHint("恢复出厂成功！");
        return;
    }
    updateTitle();
    startHeartbeat();
    showHint("设备连接完成！");
}

void MainWindow::onRecalledPreset(const CommunicationType &, const QByteArray &rest)
{
    QByteArray body = rest.mid(1);
    AllData::modelFromBytes(body);
    homeWindow->updateData();
    updateLockButton();
    updateModeChecks(AllData::params.userMode, 0);
    showHint("调用模式完成！");
}

void MainWindow::onPushAnswer(const CommunicationType &, const QByteArray &)
{
    showHint("数据更新完成！");
}

void MainWindow::onFactoryResetAnswer(const CommunicationType &, const QByteArray &)
{
    // With this window as context, the timer does nothing if the window is destroyed within the
    // second.
    QTimer::singleShot(kResetRereadMs, this, &MainWindow::rereadAfterReset);
}

void MainWindow::rereadAfterReset()
{
    AllData::awaitingHandshake = true;
    sendCommand(Channel::Device, DeviceCode::ReadAll, -1, -1);
}

// Copies a block into the parameters in wire order: types, gains, Qs, then two-byte frequencies.
// Reordering the reads would shift every later value. Five bands take 15 + 10 = 25 bytes; a
// shorter block sets the values it lacks to 0.
void MainWindow::parseDataBlock(QByteArray values, int t)
{
    BlockReader reader(values);
    if (t == Channel::Effect) {
        // The echo (record 2) and reverb (record 5) arrays alternate.
        ChannelParam &echo = AllData::params.channels[Record::Effect];
        ChannelParam &reverb = AllData::params.channels[Record::Reverb];
        // Six groups of 3 single bytes and two groups of 3 frequencies make 18 + 12 = 30 bytes.
        readBytes(reader, echo.bandType, kEffectBands);
        readBytes(reader, reverb.bandType, kEffectBands);
        readBytes(reader, echo.bandGain, kEffectBands);
        readBytes(reader, reverb.bandGain, kEffectBands);
        readBytes(reader, echo.bandQ, kEffectBands);
        readBytes(reader, reverb.bandQ, kEffectBands);
        readFrequencies(reader, echo.bandFreq, kEffectBands);
        readFrequencies(reader, reverb.bandFreq, kEffectBands);
        return;
    }
    const int record = AllData::channelRecord(t);
    // A negative record means the channel has none; it must not reach the index below.
    if (record < 0)
        return;
    ChannelParam &rec = AllData::params.channels[record];
    // The cap keeps a large stored count from writing beyond kBandSlots entries.
    const int n = qMin(int(rec.bandCount), kBandSlots);
    if (n < 1)
        return;
    readBytes(reader, rec.bandType, n);
    readBytes(reader, rec.bandGain, n);
    readBytes(reader, rec.bandQ, n);
    readFrequencies(reader, rec.bandFreq, n);
}
