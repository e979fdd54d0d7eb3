#pragma once

#include <QByteArray>

namespace dravik {

// The name Qt's converters know a server character set by ("BIG_5" is
// "BIG5", "WIN1252" is "windows-1252"); empty for NONE or no set named,
// whose bytes are whatever their writer put there.
QByteArray converterNameOf(const QByteArray &characterSet);

} // namespace dravik
