#include "app/widgets/feedback.h"

namespace lumora::app {

void reportDone(Reporter& reporter, const std::string& message) {
    reporter.slogR();
    reporter.slog(message, 1);
}

void reportFailure(Reporter& reporter, const MessageBox& box, const std::string& message) {
    reporter.slog(message, 1);
    if (box) box(QString::fromStdString(message));
}

std::string notSavedText(const std::string& fileName) {
    return fileName +
           " was not saved: its backup could not be made (the Status tab has the "
           "details).";
}

}  // namespace lumora::app
