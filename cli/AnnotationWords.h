#pragma once

#include "history/MeasurementAnnotation.h"

#include <string>

namespace lumitra::cli {

// Why a note or an own label was refused, as the command line says it.
std::string annotationRefusalText(const history::AnnotationRefusal& refusal);

// The start of a note for a list line: its first line, cut to `characters`
// with an ellipsis.
std::string noteGlimpse(const std::string& note, std::size_t characters);

} // namespace lumitra::cli
