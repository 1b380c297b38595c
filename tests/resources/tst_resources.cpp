// The compiled-in pictures and translation catalogues, as the program finds
// them under their resource paths.

#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QResource>
#include <QTest>
#include <QTranslator>

#include <memory>

namespace {

// One message as it should be found in both catalogues. The strings are UTF-8 literals, so the
// pointers stay valid for the whole run.
struct Entry {
    // Part of the key: the same source text may stand under several contexts with different
    // translations.
    const char *context;
    // The lookup matches this text exactly, down to the colon. "音乐派送音量" and "音乐派送音量：" are two
    // separate entries under QLabel.
    const char *source;
    // Not simply a copy of the source: "更新已经完成" becomes "更新完成！", so the Chinese catalogue is
    // needed even for Chinese text.
    const char *chinese;
    const char *english;
};

// Every message of both catalogues: context, source text, the Chinese
// catalogue's text and the English catalogue's text.
const Entry kEntries[] = {
    {"CenterWindows", "Q值：", "Q值：", "Q:"},
    {"CenterWindows", "增益：", "增益：", "Gain:"},
    {"CenterWindows", "效果音量：", "效果音量：", "EFFVol:"},
    {"CenterWindows", "类型：", "类型：", "Type:"},
    {"CenterWindows", "音乐音量：", "音乐音量：", "MusicVol:"},
    {"CenterWindows", "频率：", "频率：", "Freq:"},
    {"CenterWindows", "麦克风音量：", "麦克风音量：", "MicVol:"},
    {"EffectWindows", "Q值：", "Q值：", "Q:"},
    {"EffectWindows", "回声延时", "回声延时", "Echo Delay"},
    {"EffectWindows", "回声次数", "回声次数", "Echo Rep"},
    {"EffectWindows", "回声音量", "回声音量", "Echo Vol"},
    {"EffectWindows", "增益：", "增益：", "Gain:"},
    {"EffectWindows", "混响回声延时", "混响回声延时", "Rev Echo Delay"},
    {"EffectWindows", "混响回声速度", "混响回声速度", "Rev Echo Speed"},
    {"EffectWindows", "混响回声音量", "混响回声音量", "Rev Echo Vol"},
    {"EffectWindows", "混响延时", "混响延时", "REV Dly"},
    {"EffectWindows", "混响音量", "混响音量", "REV Vol"},
    {"EffectWindows", "类型：", "类型：", "Type:"},
    {"EffectWindows", "频率：", "频率：", "Freq:"},
    {"HomeWindow", "中置", "中置", "CEN"},
    {"HomeWindow", "主输出", "主输出", "MAIN"},
    {"HomeWindow", "效果", "效果", "EFF"},
    {"HomeWindow", "环绕", "环绕", "SUR"},
    {"HomeWindow", "超低", "超低", "SUB"},
    {"HomeWindow", "音乐", "音乐", "MUSIC"},
    {"HomeWindow", "麦克风", "麦克风", "MIC"},
    {"MainOutWindows", "Q值：", "Q值：", "Q:"},
    {"MainOutWindows", "右静音", "右静音", "Right Mute"},
    {"MainOutWindows", "增益：", "增益：", "Gain:"},
    {"MainOutWindows", "左静音", "左静音", "Left Mute"},
    {"MainOutWindows", "相位", "相位", "Phase"},
    {"MainOutWindows", "类型：", "类型：", "Type:"},
    {"MainOutWindows", "音乐派送音量", "音乐派送音量:", "To Mus Vol:"},
    {"MainOutWindows", "频率：", "频率：", "Freq:"},
    {"MainOutWindows", "麦克风派送音量", "麦克风派送音量：", "To Mic Vol:"},
    {"MainWindow", "存储(&M)", "存储(&M)", "Storage(&M)"},
    {"MainWindow", "帮助(&A)", "帮助(&A)", "About(&A)"},
    {"MainWindow", "断开(&D)", "断开(&D)", "Disconnect(&D)"},
    {"MainWindow", "更新(&U)", "更新(&U)", "Update(&U)"},
    {"MainWindow", "设备(&E)", "设备(&E)", "Device(&E)"},
    {"MainWindow", "设置(&S)", "设置(&S)", "Setting(&S)"},
    {"MainWindow", "语言(&L)", "语言(&L)", "Language(&L)"},
    {"MainWindow", "调用(&T)", "调用(&T)", "Call(&T)"},
    {"MainWindow", "连接(&C)", "连接(&C)", "Connect(&C)"},
    {"MicroPhoneWindows", "MIC FBE 模式：", "MIC FBE 模式：", "MIC FBE Mode:"},
    {"MicroPhoneWindows", "Q值：", "Q值：", "Q:"},
    {"MicroPhoneWindows", "增益：", "增益：", "Gain:"},
    {"MicroPhoneWindows", "相位", "相位", "Phase"},
    {"MicroPhoneWindows", "类型：", "类型：", "Type:"},
    {"MicroPhoneWindows", "频率：", "频率：", "Freq:"},
    {"MicroPhoneWindows", "麦克风高通", "麦克风高通", "Mic HP"},
    {"MusicWindows", "Loudne", "Loudne", "Loudne"},
    {"MusicWindows", "Q值：", "Q值：", "Q:"},
    {"MusicWindows", "增益：", "增益：", "Gain:"},
    {"MusicWindows", "类型：", "类型：", "Type:"},
    {"MusicWindows", "音乐低通", "音乐低通", "Music Lp"},
    {"MusicWindows", "音乐输入", "音乐输入", "Music Input"},
    {"MusicWindows", "音乐输入口：", "音乐输入口：", "Music Input:"},
    {"MusicWindows", "音乐输入增益：", "音乐输入增益：", "Music Input Gain:"},
    {"MusicWindows", "音乐高通", "音乐高通", "Music HP"},
    {"MusicWindows", "频率：", "频率：", "Freq:"},
    {"QLabel", "EQ-复位", "EQ-复位", "EQ-Reset"},
    {"QLabel", "EQ-直通", "EQ-直通", "EQ-BYPASS"},
    {"QLabel", "MIC FBX 模式：", "MIC FBE 模式：", "MIC FBE Mode:"},
    {"QLabel", "Q值：", "Q值：", "Q:"},
    {"QLabel", "中文(&C)", "中文(&C)", "Chinese(&C)"},
    {"QLabel", "中置", "中置", "CEN"},
    {"QLabel", "中置音量：", "中置音量：", "Cen Vol:"},
    {"QLabel", "主输出", "主输出", "MAIN"},
    {"QLabel", "主输出音量：", "主输出音量：", "Main Vol:"},
    {"QLabel", "保存完成!", "保存完成!", "Data saved!"},
    {"QLabel", "保存数据", "保存数据", "Save Data"},
    {"QLabel", "关于", "关于", "About"},
    {"QLabel", "关闭", "关闭", "OFF"},
    {"QLabel", "右静音", "右静音", "Right Mute"},
    {"QLabel", "回声中置延时", "回声中置延时", "Echo Cen Delay"},
    {"QLabel", "回声中置音量", "回声中置音量", "Echo Cen Vol"},
    {"QLabel", "回声低通", "回声低通：", "Echo-LP:"},
    {"QLabel", "回声右延时", "回声右延时", "Echo DelayR"},
    {"QLabel", "回声左延时", "回声左延时", "Echo DelayL"},
    {"QLabel", "回声干声音量", "回声干声音量", "Echo Dry Vol"},
    {"QLabel", "回声延时", "回声延时", "Echo Delay"},
    {"QLabel", "回声次数", "回声次数", "Echo Rep"},
    {"QLabel", "回声湿声音量", "回声湿声音量", "Echo Wet Vol"},
    {"QLabel", "回声音量", "回声音量", "Echo Vol"},
    {"QLabel", "回声高通", "回声高通：", "Echo-HP:"},
    {"QLabel", "固件更新", "固件更新", "Firmware Update"},
    {"QLabel", "型号：", "型号：", "Model:"},
    {"QLabel", "增益：", "增益：", "Gain:"},
    {"QLabel", "存储(&M)", "存储(&M)", "Storage(&M)"},
    {"QLabel", "左静音", "左静音", "Left Mute"},
    {"QLabel", "帮助(&A)", "帮助(&A)", "About(&A)"},
    {"QLabel", "延时：", "延时：", "Delay:"},
    {"QLabel", "恢复出厂成功！", "恢复出厂成功！", "Restore the factory successfully!"},
    {"QLabel", "恢复出厂设置", "恢复出厂设置", "Restore Factory"},
    {"QLabel", "恢复出厂设置 ？", "恢复出厂设置 ？", "Restore Factory Setting ?"},
    {"QLabel", "恢复出厂设置(&R)", "恢复出厂设置(&R)", "Restore Factory(&R)"},
    {"QLabel", "打开", "打开", "ON"},
    {"QLabel", "打开数据", "打开数据", "打开数据"},
    {"QLabel", "打开文件", "打开文件", "Open File"},
    {"QLabel", "提示", "提示", "Hint"},
    {"QLabel", "效果", "效果", "EFF"},
    {"QLabel", "效果开机音量:", "效果开机音量:", "Eff Init Vol:"},
    {"QLabel", "效果最大音量:", "效果最大音量:", "Eff Max Vol:"},
    {"QLabel", "效果派送音量：", "效果派送音量：", "To Eff Vol:"},
    {"QLabel", "数据保存中，出现未知错误!", "数据保存中，出现未知错误!", "Unknown error occurred during data saving!"},
    {"QLabel", "数据保存完成!", "数据保存完成!", "Data saved!"},
    {"QLabel", "数据更新完成！", "数据更新完成！", "Data update complete!"},
    {"QLabel", "数据错误，请核对数据!", "数据错误，请核对数据!", "Data error, please check the data!"},
    {"QLabel", "文件选择", "文件选择", "File Selection"},
    {"QLabel", "断开(&D)", "断开(&D)", "Disconnect(&D)"},
    {"QLabel", "更新", "更新", "Update"},
    {"QLabel", "更新(&U)", "更新(&U)", "Update(&U)"},
    {"QLabel", "更新已经完成", "更新完成！", "Update completed！"},
    {"QLabel", "未找到设备!", "未找到设备!", "No device!"},
    {"QLabel", "派送到效果音量：", "派送到效果音量：", "To Eff Vol:"},
    {"QLabel", "派送到音乐音量：", "派送到音乐音量：", "To Mus Vol:"},
    {"QLabel", "派送到麦克风音量：", "派送到麦克风音量：", "To Mic Vol:"},
    {"QLabel", "混响低通:", "混响低通:", "REV-LP:"},
    {"QLabel", "混响前音量", "混响前音量", "Rev Pre Vol"},
    {"QLabel", "混响后音量", "混响后音量", "Rev Late Vol"},
    {"QLabel", "混响回声延时", "混响回声延时", "Rev Echo Delay"},
    {"QLabel", "混响回声速度", "混响回声速度", "Rev Echo Speed"},
    {"QLabel", "混响回声音量", "混响回声音量", "Rev Echo Vol"},
    {"QLabel", "混响干声音量", "混响干声音量", "Rev Dry Vol"},
    {"QLabel", "混响延时", "混响延时", "REV Dly"},
    {"QLabel", "混响时间", "混响时间", "Rev Time"},
    {"QLabel", "混响深度", "混响深度", "Rev Density"},
    {"QLabel", "混响湿声音量", "混响湿声音量", "Rev Wet Vol"},
    {"QLabel", "混响类型", "混响类型", "Rev MatType"},
    {"QLabel", "混响音量", "混响音量", "REV Vol"},
    {"QLabel", "混响高通:", "混响高通:", "REV-HP:"},
    {"QLabel", "混响高频衰减", "混响高频衰减", "Rev HighDamp"},
    {"QLabel", "版本：", "版本：", "Version:"},
    {"QLabel", "环绕", "环绕", "SUR"},
    {"QLabel", "环绕音量：", "环绕音量：", "Sur Vol:"},
    {"QLabel", "电脑...", "电脑...", "Computer..."},
    {"QLabel", "相位", "相位", "Phase"},
    {"QLabel", "类型：", "类型：", "Type:"},
    {"QLabel", "网络未连接!", "网络未连接!", "Network connection down!"},
    {"QLabel", "英文(&E)", "英文(&E)", "English(&E)"},
    {"QLabel", "设备(&E)", "设备(&E)", "Device(&E)"},
    {"QLabel", "设备已联机！", "设备已联机！", "The device is online！"},
    {"QLabel", "设备连接完成！", "设备连接完成！", "The device connection is complete!"},
    {"QLabel", "设置", "设置", "Setting"},
    {"QLabel", "设置(&S)", "设置(&S)", "Setting(&S)"},
    {"QLabel", "话筒开机音量:", "话筒开机音量:", "Mic Init Vol:"},
    {"QLabel", "话筒最大音量:", "话筒最大音量:", "Mic Max Vol:"},
    {"QLabel", "语言(&L)", "语言(&L)", "Language(&L)"},
    {"QLabel", "请先断开设备后再更新!", "请先断开设备后再更新！", "Please disconnect the device before updating!"},
    {"QLabel", "请先选择更新文件!", "请先选择更新文件！", "Please select the update file first!"},
    {"QLabel", "请等待固件更新完成!", "请等待固件更新完成！", "Please wait for the firmware update to complete!"},
    {"QLabel", "调用(&T)", "调用(&T)", "Call(&T)"},
    {"QLabel", "调用模式完成！", "调用模式完成！", "Invocation mode complete!"},
    {"QLabel", "超低", "超低", "SUB"},
    {"QLabel", "超低低切：", "超低高通：", "Sub HP:"},
    {"QLabel", "超低音量：", "超低音量：", "Sub Vol:"},
    {"QLabel", "超低高切：", "超低低通：", "Sub LP:"},
    {"QLabel", "连接(&C)", "连接(&C)", "Connect(&C)"},
    {"QLabel", "连接已断开！", "连接已断开！", "The connection is disconnected!"},
    {"QLabel", "连接超时", "连接超时", "Connection timed out"},
    {"QLabel", "面板锁定(&L)", "面板锁定(&L)", "Panel Lock(&L)"},
    {"QLabel", "音乐", "音乐", "MUSIC"},
    {"QLabel", "音乐低通", "音乐低通", "Music LP"},
    {"QLabel", "音乐开机音量:", "音乐开机音量:", "Mus Init Vol:"},
    {"QLabel", "音乐最大音量:", "音乐最大音量:", "Mus Max Vol:"},
    {"QLabel", "音乐派送音量", "音乐派送音量:", "To Mus Vol:"},
    {"QLabel", "音乐派送音量：", "音乐派送音量：", "To Mus Vol:"},
    {"QLabel", "音乐输入", "音乐输入", "Music Input"},
    {"QLabel", "音乐输入口：", "音乐输入口：", "Music Input:"},
    {"QLabel", "音乐输入增益：", "音乐输入增益：", "Music Input Gain:"},
    {"QLabel", "音乐高通", "音乐高通", "Music HP"},
    {"QLabel", "音量管理", "音量管理", "Manage Vol"},
    {"QLabel", "音量设置", "音量设置", "Setting Vol"},
    {"QLabel", "音量设置(&S)", "音量设置(&S)", "Setting Vol(&S)"},
    {"QLabel", "频率：", "频率：", "Freq:"},
    {"QLabel", "麦克风", "麦克风", "MIC"},
    {"QLabel", "麦克风低通", "麦克风低通：", "Mic LP:"},
    {"QLabel", "麦克风派送音量", "麦克风派送音量：", "To Mic Vol:"},
    {"QLabel", "麦克风派送音量：", "麦克风派送音量：", "To Mic Vol:"},
    {"QLabel", "麦克风音量：", "麦克风音量：", "MicVol:"},
    {"QLabel", "麦克风高通", "麦克风高通：", "Mic HP:"},
    {"SubwooferWindows", "Q值：", "Q值：", "Q:"},
    {"SubwooferWindows", "增益：", "增益：", "Gain:"},
    {"SubwooferWindows", "延时：", "延时：", "Delay:"},
    {"SubwooferWindows", "相位", "相位", "Phase"},
    {"SubwooferWindows", "类型：", "类型：", "Type:"},
    {"SubwooferWindows", "超低音量：", "超低音量：", "Sub Vol:"},
    {"SubwooferWindows", "频率：", "频率：", "Freq:"},
    {"SubwooferWindows", "麦克风音量：", "麦克风音量：", "MicVol:"},
    {"SurroundWindows", "Q值：", "Q值：", "Q:"},
    {"SurroundWindows", "增益：", "增益：", "Gain:"},
    {"SurroundWindows", "相位", "相位", "Phase"},
    {"SurroundWindows", "类型：", "类型：", "Type:"},
    {"SurroundWindows", "音乐派送音量", "音乐派送音量:", "To Mus Vol:"},
    {"SurroundWindows", "频率：", "频率：", "Freq:"},
    {"SurroundWindows", "麦克风派送音量", "麦克风派送音量：", "To Mic Vol:"},
    {"SystemWindows", "恢复出厂设置", "恢复出厂设置", "Restore Factory"},
    {"SystemWindows", "效果开机音量:", "效果开机音量:", "Eff Init Vol:"},
    {"SystemWindows", "效果最大音量:", "效果最大音量:", "Eff Max Vol:"},
    {"SystemWindows", "话筒开机音量:", "话筒开机音量:", "Mic Init Vol:"},
    {"SystemWindows", "话筒最大音量:", "话筒最大音量:", "Mic Max Vol:"},
    {"SystemWindows", "音乐开机音量:", "音乐开机音量:", "Mus Init Vol:"},
    {"SystemWindows", "音乐最大音量:", "音乐最大音量:", "Mus Max Vol:"},
    {"SystemWindows", "音量管理", "音量管理", "Manage Vol"},
    {"UpdateDialog", "文件选择", "文件选择", "File Selection"},
    {"UpdateDialog", "更新", "更新", "Update"},
};

// Compares channel by channel, the limit included, and ignores alpha. With a tolerance of 60, red
// (220, 30, 30) accepts a red channel from 160 up and green and blue up to 90.
bool near(QColor a, QColor b, int tol)
{
    return qAbs(a.red() - b.red()) <= tol && qAbs(a.green() - b.green()) <= tol && qAbs(a.blue() - b.blue()) <= tol;
}

// Reads two bytes, the lower one first: 22 is stored as 16 00 in hexadecimal. The cast to quint8
// keeps a byte above 127 from turning negative and filling the upper bits. The caller must make
// sure that at + 1 lies within the array.
quint16 le16(const QByteArray &b, int at)
{
    return quint16(quint8(b[at]) | quint8(b[at + 1]) << 8);
}

// Joins two 16-bit halves, the lower first, so at + 3 must lie within the array. The upper half is
// widened to unsigned 32 bits before the shift; as a quint16 it would be promoted to a signed int,
// which a large value could overflow.
quint32 le32(const QByteArray &b, int at)
{
    return quint32(le16(b, at)) | quint32(le16(b, at + 2)) << 16;
}

} // namespace

// The catalogue tests share two translators that initTestCase() loads once, while the picture
// tests read the resources directly and need no set-up. QTest pairs a slot with the one of the
// same name ending in _data and runs it once per row, so the names of a pair must change together.
class TestResources : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void pictures_data();
    void pictures();
    void pictureContents_data();
    void pictureContents();
    void windowIcon();
    void switchDefaultPicturesAbsent();
    void cataloguesCompressed_data();
    void cataloguesCompressed();
    void catalogueEntries_data();
    void catalogueEntries();
    void englishDependsOnContext_data();
    void englishDependsOnContext();
    void noEntryOutsideItsContext_data();
    void noEntryOutsideItsContext();

private:
    // Asks the translator itself, without installing it in the application. A missing entry then
    // comes back as an empty string, whereas QCoreApplication::translate() would return the source
    // text and hide the gap.
    QString chinese(const char *context, const char *source) const { return m_ch->translate(context, source); }
    QString english(const char *context, const char *source) const { return m_en->translate(context, source); }

    // Both are set in initTestCase() and stay loaded until the test object goes. The catalogue
    // tests just read them, so the order of those tests does not matter.
    std::unique_ptr<QTranslator> m_ch;
    std::unique_ptr<QTranslator> m_en;
};

// A failure here makes QTest skip the test functions, so none of them meets a translator that is
// not loaded.
void TestResources::initTestCase()
{
    m_ch = std::make_unique<QTranslator>();
    m_en = std::make_unique<QTranslator>();
    QVERIFY(m_ch->load(":/language/ch.qm"));
    QVERIFY(m_en->load(":/language/en.qm"));
    // Loading can succeed on a well-formed catalogue without messages, so that case is checked
    // separately.
    QVERIFY(!m_ch->isEmpty());
    QVERIFY(!m_en->isEmpty());
}

void TestResources::pictures_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("size");

    // The space before the dot belongs to the resource name. Without it the path would not match.
    QTest::newRow("locked") << ":/img/image/Lock .png" << QSize(200, 200);
    QTest::newRow("unlocked") << ":/img/image/UnLock.png" << QSize(200, 200);
    QTest::newRow("vertical knob") << ":/img/image/button.png" << QSize(16, 19);
    QTest::newRow("vertical knob, pressed") << ":/img/image/press.png" << QSize(16, 19);
    QTest::newRow("horizontal knob") << ":/img/image/button2.png" << QSize(15, 13);
    QTest::newRow("red fader, horizontal") << ":/img/image/STGEQ_Fader_H.png" << QSize(32, 16);
    QTest::newRow("red fader, vertical") << ":/img/image/STGEQ_Fader_Red.png" << QSize(16, 32);
}

// Checks the stored file first and then the decoded picture. A failed check leaves the function,
// so later steps can rely on earlier ones: the corner pixel is read once the image is known to
// have loaded at its expected size.
void TestResources::pictures()
{
    QFETCH(QString, path);
    QFETCH(QSize, size);
    QVERIFY(QFile::exists(path));
    QFile f(path);
    QVERIFY(f.open(QIODevice::ReadOnly));
    // The signature is checked on the raw bytes because QImage also looks at the content and could
    // load a picture of another format under a .png name.
    QVERIFY(f.read(8) == QByteArray("\x89PNG\r\n\x1a\n", 8));
    QImage img(path);
    QVERIFY(!img.isNull());
    QCOMPARE(img.size(), size);
    QVERIFY(img.hasAlphaChannel());
    // Knobs are drawn with transparent corners, padlocks on a clear ground.
    QCOMPARE(qAlpha(img.pixel(0, 0)), 0);
}

// Each row samples one pixel, chosen to tell apart pictures that resemble one another or to find a
// particular mark. The points are in pixels of the picture at its stored size, so a picture
// redrawn at another size needs new points.
void TestResources::pictureContents_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<QColor>("colour"); // invalid: fully transparent

    const QColor red(220, 30, 30), green(30, 180, 60), white(255, 255, 255);
    // A default-constructed QColor is invalid. It stands for a clear pixel, as no opaque colour
    // could describe one.
    const QColor clear;
    QTest::newRow("lock body outline is red") << ":/img/image/Lock .png" << QPoint(38, 140) << red;
    QTest::newRow("lock inside is clear") << ":/img/image/Lock .png" << QPoint(70, 110) << clear;
    // The same point, (138, 76), is red here and clear in the open padlock below. This pair tells
    // the two shapes apart, not just their colours.
    QTest::newRow("closed shackle enters the body") << ":/img/image/Lock .png" << QPoint(138, 76) << red;
    QTest::newRow("unlock body outline is green") << ":/img/image/UnLock.png" << QPoint(38, 140) << green;
    QTest::newRow("open shackle's right leg is free") << ":/img/image/UnLock.png" << QPoint(138, 76) << clear;
    QTest::newRow("knob is green") << ":/img/image/button.png" << QPoint(8, 4) << QColor(40, 170, 60);
    // The knob is 16 by 19, so row 9 is its middle row. The row above samples the same column at y
    // 4, off the line, where the body colour shows.
    QTest::newRow("knob centre line") << ":/img/image/button.png" << QPoint(8, 9) << white;
    QTest::newRow("pressed knob is orange") << ":/img/image/press.png" << QPoint(8, 4) << QColor(240, 140, 20);
    QTest::newRow("pressed knob centre line") << ":/img/image/press.png" << QPoint(8, 9) << white;
    QTest::newRow("horizontal knob is cream") << ":/img/image/button2.png" << QPoint(5, 6) << QColor(245, 235, 200);
    QTest::newRow("horizontal knob grip line") << ":/img/image/button2.png" << QPoint(7, 6) << QColor(120, 70, 30);
    // Column 0 is the left edge at mid-height. The corners are transparent, so the rim has to be
    // sampled away from them.
    QTest::newRow("horizontal knob rim") << ":/img/image/button2.png" << QPoint(0, 6) << QColor(120, 70, 30);
    QTest::newRow("fader H is dark red") << ":/img/image/STGEQ_Fader_H.png" << QPoint(8, 8) << QColor(130, 10, 10);
    // Column 16 is the middle of the 32 pixel width. The vertical fader below has its line at (8,
    // 16) instead, the two coordinates swapped, which catches one picture stored in place of the
    // other.
    QTest::newRow("fader H vertical line") << ":/img/image/STGEQ_Fader_H.png" << QPoint(16, 8) << white;
    QTest::newRow("fader H rim") << ":/img/image/STGEQ_Fader_H.png" << QPoint(0, 8) << QColor(0, 0, 0);
    QTest::newRow("fader red is dark red") << ":/img/image/STGEQ_Fader_Red.png" << QPoint(8, 8) << QColor(130, 10, 10);
    QTest::newRow("fader red horizontal line") << ":/img/image/STGEQ_Fader_Red.png" << QPoint(8, 16) << white;
    QTest::newRow("fader red rim") << ":/img/image/STGEQ_Fader_Red.png" << QPoint(8, 0) << QColor(0, 0, 0);
}

void TestResources::pictureContents()
{
    QFETCH(QString, path);
    QFETCH(QPoint, at);
    QFETCH(QColor, colour);
    // Gives one pixel format to read from, whichever the PNG decoded to.
    const QImage img = QImage(path).convertToFormat(QImage::Format_ARGB32);
    const QRgb px = img.pixel(at);
    // Alpha alone is compared for a clear pixel, since the colour stored under zero alpha is not
    // seen.
    if (!colour.isValid()) {
        QCOMPARE(qAlpha(px), 0);
        return;
    }
    // Has to be checked on its own, because QColor built from a QRgb drops the alpha and near()
    // would not notice a faint pixel. The limit of 200 out of 255 leaves room for slightly soft
    // edges.
    QVERIFY2(qAlpha(px) > 200, qPrintable(QString("alpha %1").arg(qAlpha(px))));
    // The tolerance of 60 allows for shading and smoothing yet keeps the colours of one picture
    // apart. The cream (245, 235, 200) and the brown grip line (120, 70, 30) differ by at least
    // 125 in each channel.
    QVERIFY2(near(QColor(px), colour, 60), qPrintable(QColor(px).name()));
}

// Reads the icon's headers by hand, then decodes the picture inside them. An ICO file starts with
// a 6 byte header followed by 16 bytes for each image, so with one image the picture data can
// begin at byte 22.
void TestResources::windowIcon()
{
    QFile f(":/img/image/ICO.ico");
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray ico = f.readAll();
    // Guards the fixed positions read below, the last of which is byte 21, and requires some
    // picture data after them.
    QVERIFY(ico.size() > 22);
    QCOMPARE(le16(ico, 0), quint16(0)); // reserved
    QCOMPARE(le16(ico, 2), quint16(1)); // icon
    QCOMPARE(le16(ico, 4), quint16(1)); // one image
    // Width and height take one byte each, which cannot hold 256.
    QCOMPARE(quint8(ico[6]), quint8(0)); // 0 stands for 256
    QCOMPARE(quint8(ico[7]), quint8(0));
    // Bits per pixel, at byte 6 of the image's entry, which itself starts at byte 6.
    QCOMPARE(le16(ico, 12), quint16(32));
    // The length of the picture data and its position from the start of the file, at bytes 8 and
    // 12 of the entry, hence 14 and 18 here.
    const quint32 size = le32(ico, 14);
    const quint32 offset = le32(ico, 18);
    // The picture must end exactly where the file does, with nothing cut off or left over. The sum
    // is taken in 64 bits so that two large 32-bit values cannot wrap round and match by accident.
    QCOMPARE(quint64(offset) + size, quint64(ico.size()));
    // The check above bounds both values by the file's size, so the casts to int lose nothing.
    const QByteArray png = ico.mid(int(offset), int(size));
    // An icon entry may hold a bitmap instead of a PNG. This makes sure of the PNG before it is
    // decoded as one.
    QVERIFY(png.startsWith(QByteArray("\x89PNG\r\n\x1a\n", 8)));

    const QImage img = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_ARGB32);
    // Also protects the pixel reads below, which use coordinates up to 255.
    QCOMPARE(img.size(), QSize(256, 256));
    QVERIFY(img.hasAlphaChannel());
    // Purple at the top left, blue at the bottom right, a white clef between.
    const QColor topLeft(img.pixel(40, 40)), bottomRight(img.pixel(215, 215));
    // Compares channels with one another rather than with a fixed colour, so the gradient may vary
    // in shade. For example (130, 60, 180) passes, as both red and blue exceed 60 + 40.
    QVERIFY2(topLeft.red() > topLeft.green() + 40 && topLeft.blue() > topLeft.green() + 40, qPrintable(topLeft.name()));
    // Blue has to lead red by more than 80, which a purple with nearly equal red and blue does not
    // reach.
    QVERIFY2(bottomRight.blue() > bottomRight.red() + 80, qPrintable(bottomRight.name()));
    int white = 0;
    for (int y = 0; y < 256; ++y)
        for (int x = 0; x < 256; ++x) {
            const QRgb px = img.pixel(x, y);
            // The condition counts as 1 or 0. All three channels must be above 240, so pale tints
            // of the background are not counted.
            white += qRed(px) > 240 && qGreen(px) > 240 && qBlue(px) > 240;
        }
    // Out of 65536 pixels, white must cover between about 3 and 30 percent. Too few would mean
    // that the clef is missing, too many that the background is white.
    QVERIFY2(white > 2000 && white < 20000, qPrintable(QString::number(white)));
}

// Holds these two paths empty: adding pictures under them to the resources makes the test fail.
// They lie under :/image, not :/img/image like the pictures tested above.
void TestResources::switchDefaultPicturesAbsent()
{
    QVERIFY(!QFile::exists(":/image/btncheckoff1.png"));
    QVERIFY(!QFile::exists(":/image/btncheckon1.png"));
    // Loading from a missing path gives a null image and raises no error, so code that uses such a
    // picture has to cope with null.
    QVERIFY(QImage(":/image/btncheckoff1.png").isNull());
}

void TestResources::cataloguesCompressed_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("Chinese") << ":/language/ch.qm";
    QTest::newRow("English") << ":/language/en.qm";
}

void TestResources::cataloguesCompressed()
{
    QFETCH(QString, path);
    // QResource tells how the data is stored, whereas reading through QFile would hand it over
    // already unpacked.
    const QResource res(path);
    QVERIFY(res.isValid());
    // Requires zlib itself. A catalogue stored plain would still load in initTestCase() but fail
    // here.
    QCOMPARE(res.compressionAlgorithm(), QResource::ZlibCompression);
}

void TestResources::catalogueEntries_data()
{
    // Context and source are kept as UTF-8 bytes, because QTranslator::translate() takes them as
    // char pointers. The expected texts are QString, the type it returns.
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QString>("zh");
    QTest::addColumn<QString>("en");
    // The context is part of the row name because source texts recur: "相位" stands under several
    // contexts, and the source alone would give rows of the same name.
    for (const Entry &e : kEntries)
        QTest::addRow("%s: %s", e.context, e.source)
            << QByteArray(e.context) << QByteArray(e.source) << QString::fromUtf8(e.chinese)
            << QString::fromUtf8(e.english);
}

// The byte arrays convert to the char pointers that the two helpers take. Chinese is compared
// first, so a row wrong in both languages reports just the Chinese text.
void TestResources::catalogueEntries()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    QFETCH(QString, zh);
    QFETCH(QString, en);
    QCOMPARE(chinese(context, source), zh);
    QCOMPARE(english(context, source), en);
}

void TestResources::englishDependsOnContext_data()
{
    // The form columns hold what the page's own context gives, the label columns what QLabel gives
    // for the same source.
    QTest::addColumn<QByteArray>("source");
    QTest::addColumn<QByteArray>("formContext");
    QTest::addColumn<QString>("formZh");
    QTest::addColumn<QString>("formEn");
    QTest::addColumn<QString>("labelZh");
    QTest::addColumn<QString>("labelEn");

    // The same source text as a form builds it and as the page sets it again.
    QTest::newRow("music low-pass") << QByteArray("音乐低通") << QByteArray("MusicWindows") << "音乐低通"
                                    << "Music Lp" << "音乐低通" << "Music LP";
    // Both languages change here: the form shows "Mic HP" and the label "Mic HP:", and the Chinese
    // text gains a colon as well. In the row above, just the case of the last letter changes, and
    // in English alone.
    QTest::newRow("microphone high-pass") << QByteArray("麦克风高通") << QByteArray("MicroPhoneWindows")
                                          << "麦克风高通" << "Mic HP" << "麦克风高通：" << "Mic HP:";
    // Both contexts agree in this row. The entry still has to exist in each of them, as a lookup
    // does not pass from one context to another.
    QTest::newRow("surround music send") << QByteArray("音乐派送音量") << QByteArray("SurroundWindows")
                                         << "音乐派送音量:" << "To Mus Vol:" << "音乐派送音量:" << "To Mus Vol:";
}

void TestResources::englishDependsOnContext()
{
    QFETCH(QByteArray, source);
    QFETCH(QByteArray, formContext);
    QFETCH(QString, formZh);
    QFETCH(QString, formEn);
    QFETCH(QString, labelZh);
    QFETCH(QString, labelEn);
    QCOMPARE(chinese(formContext, source), formZh);
    QCOMPARE(english(formContext, source), formEn);
    // The second lookup uses the fixed context QLabel with the same source bytes, so a difference
    // between the two results can come from the context alone.
    QCOMPARE(chinese("QLabel", source), labelZh);
    QCOMPARE(english("QLabel", source), labelEn);
}

// The rows cover two ways to miss: a text that has an entry under another context, and a text that
// has none at all. Adding any of these entries to a catalogue makes its row fail, and the row then
// has to move to the table of entries.
void TestResources::noEntryOutsideItsContext_data()
{
    QTest::addColumn<QByteArray>("context");
    QTest::addColumn<QByteArray>("source");

    // Texts that show unchanged in both languages.
    QTest::newRow("microphone form low-pass") << QByteArray("MicroPhoneWindows") << QByteArray("麦克风低通");
    // QLabel has an entry for this very text, but CenterWindows has not.
    QTest::newRow("centre form level") << QByteArray("CenterWindows") << QByteArray("中置音量：");
    QTest::newRow("form reset button") << QByteArray("MusicWindows") << QByteArray("复位");
    QTest::newRow("form bypass button") << QByteArray("EffectWindows") << QByteArray("均衡器开关");
    QTest::newRow("form title") << QByteArray("SurroundWindows") << QByteArray("Form");
    QTest::newRow("surround main level") << QByteArray("SurroundWindows") << QByteArray("主输出音量");
    // Without the final colon this matches no entry; QLabel has the text with the colon.
    QTest::newRow("main-out effect send") << QByteArray("MainOutWindows") << QByteArray("效果派送音量");
    QTest::newRow("subwoofer form high-pass") << QByteArray("SubwooferWindows") << QByteArray("高通：");
    // The reverse case: HomeWindow has "音乐" without the colon, and the added colon makes it
    // another key.
    QTest::newRow("home volume label") << QByteArray("HomeWindow") << QByteArray("音乐：");
    QTest::newRow("preset file filter") << QByteArray("MainWindow") << QByteArray("Fenzo Files(*.fz)");
    QTest::newRow("firmware file filter") << QByteArray("UpdateDialog") << QByteArray("Files(*.bin)");
    // From here to the skin label the context is a known one, QLabel, and it is the source text
    // that has no entry.
    QTest::newRow("date") << QByteArray("QLabel") << QByteArray("日期：");
    QTest::newRow("model") << QByteArray("QLabel") << QByteArray("Sorvanta Mirelix");
    QTest::newRow("mute button") << QByteArray("QLabel") << QByteArray("静音");
    QTest::newRow("skin label") << QByteArray("QLabel") << QByteArray("皮肤切换");
    // MainWindow and QLabel both translate this menu text, which must not leak into a page's
    // context.
    QTest::newRow("menu text in a page context") << QByteArray("MusicWindows") << QByteArray("连接(&C)");
    // The source is a translated one, so the unknown context alone causes the miss.
    QTest::newRow("unknown context") << QByteArray("NoSuchWindow") << QByteArray("相位");
}

void TestResources::noEntryOutsideItsContext()
{
    QFETCH(QByteArray, context);
    QFETCH(QByteArray, source);
    // Empty means that the translator found nothing. An entry whose translation merely repeats the
    // source would return that text and fail here, although the user would see the same words.
    QVERIFY(chinese(context, source).isEmpty());
    QVERIFY(english(context, source).isEmpty());
}

// Creates a QCoreApplication, which is enough for resources, QImage and QTranslator, so the test
// runs without a display.
QTEST_GUILESS_MAIN(TestResources)
#include "tst_resources.moc"
