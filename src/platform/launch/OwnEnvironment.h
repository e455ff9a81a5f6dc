#pragma once

#include <QByteArray>
#include <QProcessEnvironment>

namespace quendra {

// Sets an environment variable that the program needs for itself only (the
// page engine's sandbox and log settings). The programs it starts must not
// inherit it: they get the value the variable had before, or none.
void setOwnVariable(const char* name, const QByteArray& value);

// The environment for a program the shell starts: this process's own, with
// every variable set through setOwnVariable back as the program was given it.
QProcessEnvironment launchEnvironment();

} // namespace quendra
