/*
 * Turns label numbers, and joined lists of label names, into words in the user's language. The
 * table holds only marked source texts; the translation is looked up at each call.
 */
#include "app/shared/LabelWords.h"

#include "app/shared/Translated.h"
#include "history/ChartPeriod.h"
#include "history/MeasurementRecord.h"

#include <QStringList>

namespace lumitra::app {
namespace {

// In the order of history::kLabelNames.
constexpr const char* kLabelWords[history::kLabelCount] = {
    N_("Resting"), N_("Active"), N_("Working"), N_("Training (Before)"), N_("Training (After)"), N_("Sleep (Before)"),
    N_("Sleep (After)")};

} // namespace

QString labelWord(int label)
{
    // Numbers outside the table give an empty string.
    if (label < 0 || label >= history::kLabelCount)
        return {};
    return _q(kLabelWords[label]);
}

QString labelWords(const std::string& joinedNames)
{
    if (joinedNames.empty())
        return {};
    QStringList words;
    for (const QString& name : QString::fromStdString(joinedNames).split(QStringLiteral(", "))) {
        // A name that is not recognised, or parses to a negative number, stays as it stands, so no
        // entry of the list is lost.
        const auto named = history::parseLabelName(name.toStdString());
        words << (named && *named >= 0 ? labelWord(*named) : name);
    }
    return words.join(QStringLiteral(", "));
}

} // namespace lumitra::app
