#pragma once

#include <QString>

// Who and where the program runs.
namespace SystemInfo {
// The login name of the current user; empty when it cannot be read.
QString userName();
// The host name of the machine.
QString computerName();
// The processor's model name ("Intel(R) Core(TM) i5-8250U CPU @ 1.60GHz"), read from the
// system's processor list; empty when the system does not name it.
QString processorName();
// The number of processors the system runs the program on (at least 1).
int processorCount();
// The model name of the processor list's text (the first "model name" entry, else the first
// "Processor", "cpu model" or "Hardware" entry); empty when none is there.
QString processorNameOf(const QString& cpuInfo);
// The width in columns of the terminal that standard error goes to (80 when the terminal does not
// tell); 0 when standard error goes to no terminal.
int errorTerminalColumns();
} // namespace SystemInfo
