/*
 * Picks the most deeply nested message that is not empty and ends it with a period where the last
 * character calls for one.
 */
#include "exports/error_text.h"

#include "calc/exception.h"

namespace {

constexpr char16_t kPeriod = u'.';

QString InnermostMessage(const std::exception &error) {
    const auto *own = dynamic_cast<const Exception *>(&error);
    if (!own) return QString::fromUtf8(error.what());

    QString message = QString::fromStdString(own->Message());
    for (auto inner = own->InnerException(); inner; inner = inner->InnerException())
        if (!inner->Message().empty()) message = QString::fromStdString(inner->Message());
    return message;
}

}  // namespace

QString ErrorDisplayText(const std::exception &error) {
    QString text = InnermostMessage(error);
    // A final ! or ) has a lower code than the period and stays as it is; a final ? gets one.
    if (!text.isEmpty() && text.back().unicode() > kPeriod) text += QChar(kPeriod);
    return text;
}
