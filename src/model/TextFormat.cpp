#include "AllData.h"

#include <QLineEdit>

QString AllData::offsetText(int) { return {}; }
QString AllData::delayText(int) { return {}; }
QString AllData::freqText1200(int) { return {}; }
QString AllData::highFreqText(int) { return {}; }
QString AllData::freqText8000(int) { return {}; }
QString AllData::balanceText(int) { return {}; }
QString AllData::inputLevelText(int) { return {}; }
QString AllData::reverbPresetName(int) { return {}; }
QString AllData::shortTimeText(int) { return {}; }
QString AllData::tripleOffsetText(int) { return {}; }
QString AllData::percentText(int) { return {}; }
QString AllData::longTimeText(int) { return {}; }
QString AllData::percent200Text(int) { return {}; }
QString AllData::scale500Text(int) { return {}; }
QString AllData::halfMsText(int) { return {}; }
QString AllData::scale2000Text(int) { return {}; }
QString AllData::minus50Text(int) { return {}; }
QString AllData::feedbackText(int) { return {}; }
QString AllData::ratioText(int) { return {}; }
QString AllData::tableFreqText(int) { return {}; }
QString AllData::tableGainText(int) { return {}; }
QString AllData::volumeStepToText(int) { return {}; }
int AllData::volumeTextToStep(const QString &) { return 0; }
void AllData::setVolumeText(QLineEdit *, int) {}
