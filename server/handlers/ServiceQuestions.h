// The service-connection questions in the order the tool and the server always give them (its
// answers' text, the conditions of a visit), and the answers' text read back.
#pragma once

#include <QString>

#include <array>
#include <optional>

namespace ServiceQuestions {

inline constexpr std::array<const char *, 8> keys = {"SC", "AO", "IR", "EC", "MST", "HNC", "CV", "SHAD"};

using Answers = std::array<std::optional<int>, 8>; // none unanswered, 0 No, 1 Yes

// "^SC~1^AO~^IR~ ... ^SHAD~0": each label in order, followed by its answer or by nothing; none when
// the text is not of that form.
std::optional<Answers> readAnswers(const QString &text);

} // namespace ServiceQuestions
