#pragma once

#include <string>

class QImage;

namespace lumitra::cli {

// The picture as the bytes of a PNG file, for the program to write as it
// writes every file of a person's measurements; false when Qt cannot encode
// it. In the drawing module.
bool pngBytes(const QImage& picture, std::string& png);

} // namespace lumitra::cli
