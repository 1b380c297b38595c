/*
 * Supplies the lookup tables that tie a cut or row number to its form widgets and, for a cut, to
 * its stored field. Entries are pointers to members, so they hold no widget themselves: the page
 * applies them to its own ui object or record when it needs one. The position in a table is the
 * number that the signal mappers, range checks and report codes work with, so reordering entries
 * moves a control to another parameter. Row texts are only marked for translation here and are
 * looked up each time the page sets its labels.
 */
#include "EffectRows.h"

#include "ui_EffectWindows.h"

#include <QCoreApplication>

using U = Ui_EffectWindows;

// Order carries meaning here, because the page derives the group and side from the index: below 2
// is reverb, even is the low cut. Cut 3, for example, is not below 2 and 3 % 2 is 1, so it is the
// echo's high cut and must name highCut. Both pairs live in one record, which is why the reverb
// uses lowCut2 and highCut2; sharing a field would make one pair overwrite the other. The header's
// extern declaration gives this const table external linkage, so that include has to stay.
const EffectCut kEffectCuts[kEffectCutCount] = {
    {&U::H_Slider_Rev_LCut, &U::lineEdit_Rev_LCut_V, &ChannelParam::lowCut2},
    {&U::H_Slider_Rev_HCut, &U::lineEdit_Rev_HCut_V, &ChannelParam::highCut2},
    {&U::H_Slider_Echo_LCut, &U::lineEdit_Echo_LCut_V, &ChannelParam::lowCut},
    {&U::H_Slider_Echo_HCut, &U::lineEdit_Echo_HCut_V, &ChannelParam::highCut},
};

// The form's object names do not follow the parameters they carry; the row
// number is the key.
const EffectRow kEffectRows[kEffectParamCount] = {
    {&U::widget_17, &U::label_Echo_A_Rep_N, QT_TRANSLATE_NOOP("QLabel", "回声音量"), &U::lineEdit_Echo_A_Rep_V, &U::H_Slider_Echo_A_Rep, true},
    {&U::widget_18, &U::label_Echo_A_Dly_N, QT_TRANSLATE_NOOP("QLabel", "回声延时"), &U::lineEdit_Echo_A_Dly_V, &U::H_Slider_Echo_A_Dly, true},
    {&U::widget_19, &U::label_Echo_A_Vol_N, QT_TRANSLATE_NOOP("QLabel", "回声次数"), &U::lineEdit_Echo_A_Vol_V, &U::H_Slider_Echo_A_Vol, true},
    {&U::widget_20, &U::label_Echo_B_Vol_N, QT_TRANSLATE_NOOP("QLabel", "回声左延时"), &U::lineEdit_Echo_B_Vol_V, &U::H_Slider_Echo_B_Vol, true},
    {&U::widget_21, &U::label_Echo_B_HCut_N, QT_TRANSLATE_NOOP("QLabel", "回声右延时"), &U::lineEdit_Echo_B_HCut_V, &U::H_Slider_Echo_B_HCut, true},
    {&U::widget_22, &U::label_Echo_B_LR_N, QT_TRANSLATE_NOOP("QLabel", "回声中置延时"), &U::lineEdit_Echo_B_LR_V, &U::H_Slider_Echo_B_LR, false},
    {&U::widget_23, &U::label_Echo_B_Rep_N, QT_TRANSLATE_NOOP("QLabel", "回声中置音量"), &U::lineEdit_Echo_B_Rep_V, &U::H_Slider_Echo_B_Rep, false},
    {&U::widget_24, &U::label_Echo_B_Dly_N, QT_TRANSLATE_NOOP("QLabel", "回声干声音量"), &U::lineEdit_Echo_B_Dly_V, &U::H_Slider_Echo_B_Dly, false},
    {&U::widget_25, &U::label_Echo_Cen, QT_TRANSLATE_NOOP("QLabel", "回声湿声音量"), &U::lineEdit_Echo_Cen, &U::H_Slider_Echo_Cen, false},
    {&U::widget_2, &U::label_Echo_Rep_N, QT_TRANSLATE_NOOP("QLabel", "混响音量"), &U::lineEdit_Echo_Rep_V, &U::H_Slider_Echo_Rep, true},
    {&U::widget_3, &U::label_Echo_Dly_N, QT_TRANSLATE_NOOP("QLabel", "混响延时"), &U::lineEdit_Echo_Dly_V, &U::H_Slider_Echo_Dly, false},
    {&U::widget_5, &U::label_Echo_Vol_N, QT_TRANSLATE_NOOP("QLabel", "混响时间"), &U::lineEdit_Echo_Vol_V, &U::H_Slider_Echo_Vol, true},
    {&U::widget_6, &U::label_Rev_Vol_N, QT_TRANSLATE_NOOP("QLabel", "混响回声延时"), &U::lineEdit_Rev_Vol_V, &U::H_Slider_Rev_Vol, false},
    {&U::widget_7, &U::label_Rev_1_Time_N, QT_TRANSLATE_NOOP("QLabel", "混响回声音量"), &U::lineEdit_Rev_1_Time_V, &U::H_Slider_Rev_1_Time, false},
    {&U::widget_8, &U::label_Rev_2_Time_N, QT_TRANSLATE_NOOP("QLabel", "混响回声速度"), &U::lineEdit_Rev_2_Time_V, &U::H_Slider_Rev_2_Time, false},
    {&U::widget_9, &U::label_Rev_3_Time_N, QT_TRANSLATE_NOOP("QLabel", "混响干声音量"), &U::lineEdit_Rev_3_Time_V, &U::H_Slider_Rev_3_Time, false},
    {&U::widget_10, &U::label_Rev_Dly_N, QT_TRANSLATE_NOOP("QLabel", "混响湿声音量"), &U::lineEdit_Rev_Dly_V, &U::H_Slider_Rev_Dly, false},
    {&U::widget_11, &U::label_Rev_HCut1_N, QT_TRANSLATE_NOOP("QLabel", "混响前音量"), &U::lineEdit_Rev_HCut1_V, &U::H_Slider_Rev_HCut1, false},
    {&U::widget_12, &U::label_Rev_HCut2_N, QT_TRANSLATE_NOOP("QLabel", "混响后音量"), &U::lineEdit_Rev_HCut2_V, &U::H_Slider_Rev_HCut2, false},
    {&U::widget_29, &U::label_Rev_Delay, QT_TRANSLATE_NOOP("QLabel", "混响高频衰减"), &U::lineEdit_Rev_Delay, &U::H_Slider_Rev_Delay, true},
    {&U::widget_28, &U::label_Rev_Vol_2, QT_TRANSLATE_NOOP("QLabel", "混响深度"), &U::lineEdit_Rev_Vol, &U::H_Slider_Rev_Vol_2, false},
    {&U::widget_27, &U::label_Rev_Speed, QT_TRANSLATE_NOOP("QLabel", "混响类型"), &U::lineEdit_Rev_Speed, &U::H_Slider_Rev_Speed, false},
};
