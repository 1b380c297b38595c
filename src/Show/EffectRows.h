#pragma once
// The effect page's cut controls and its echo and reverb parameter rows, as
// tables: the slots work on a row number and take everything else from here.

#include "ParamBlock.h"
#include "Protocol.h"

#include <cstdint>

class QLabel;
class QLineEdit;
class QSlider;
class QWidget;
class Ui_EffectWindows;

constexpr int kEffectCutCount = 4;

// Cut 0 reverb high-pass, 1 reverb low-pass, 2 echo high-pass, 3 echo low-pass:
// the reverb pair, then the echo pair, each with its high-pass (the low cut)
// first. All four frequencies live in the effect record.
struct EffectCut
{
    QSlider *Ui_EffectWindows::*slider; // its range bounds the cut
    QLineEdit *Ui_EffectWindows::*edit;
    int32_t ChannelParam::*field;
};

// Parameter row 0..21: rows 0..8 echo (block 33), 9..21 reverb (block 34).
// The storage byte of a row is AllData::effectRowByte.
struct EffectRow
{
    QWidget *Ui_EffectWindows::*container; // holds the label and the line edit
    QLabel *Ui_EffectWindows::*label;
    const char *text; // label text, context "QLabel"
    QLineEdit *Ui_EffectWindows::*edit;
    QSlider *Ui_EffectWindows::*slider; // its range bounds the value
    bool shown;                         // the device uses it; the others are hidden
};

// Report code of a row: the block that carries it.
inline char effectRowCode(int row)
{
    return row < Code::EchoRowCount ? Code::EchoRows : Code::ReverbRows;
}

extern const EffectCut kEffectCuts[kEffectCutCount];
extern const EffectRow kEffectRows[kEffectParamCount];
