/*
 * Turns a link report into its status text and back; what text() writes, fromText() reads as an
 * equal LinkStatus.
 */
#include "LinkStatus.h"

namespace {
const QString kOpened = QStringLiteral("INIT_DONE");
const QString kOpenFailed = QStringLiteral("INIT_ERROR");
const QString kPortError = QStringLiteral("ERROR:");
} // namespace

QString LinkStatus::text() const
{
    switch (statusKind) {
    case Opened: return kOpened;
    case OpenFailed: return kOpenFailed;
    case PortError: return errorNumber < 0 ? kPortError : kPortError + QString::number(errorNumber);
    case Other: break;
    }
    return QString();
}

LinkStatus LinkStatus::fromText(const QString &text)
{
    // In this order: "INIT_ERROR" holds "ERROR" too.
    if (text.contains(kOpenFailed))
        return openFailed();
    if (text.contains(kOpened))
        return opened();
    const int at = text.indexOf(kPortError);
    if (at < 0)
        return LinkStatus();
    const int from = at + kPortError.size();
    int to = from;
    while (to < text.size() && text.at(to) >= QLatin1Char('0') && text.at(to) <= QLatin1Char('9'))
        ++to;
    // Stays false when no digit follows the colon, as in "ERROR:-3", or when the number is too big
    // for an int; the error is then -1. "ERROR:12 busy" gives 12.
    bool ok = false;
    const int number = text.midRef(from, to - from).toInt(&ok);
    return portError(ok ? number : -1);
}
