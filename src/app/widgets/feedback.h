// The outcome of a user's action, shown where the user looks: the status
// line says what was done, and a failure also comes up in a message box, so
// that nothing fails in the log alone.
#pragma once

#include <QString>
#include <functional>
#include <string>

#include "core/report.h"

namespace lumora::app {

using MessageBox = std::function<void(const QString& message)>;

// "Ready." and the message in the second status panel.
void reportDone(Reporter& reporter, const std::string& message);
// The message in the second status panel and in `box`.
void reportFailure(Reporter& reporter, const MessageBox& box, const std::string& message);

// The reason a structure file was not written when its writer returned false
// (the writers log why; the backup step is the one that refuses).
std::string notSavedText(const std::string& fileName);

}  // namespace lumora::app
