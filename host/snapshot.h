#pragma once

#include <QImage>
#include <QString>

// Saves a window's picture as a PNG file, whole or not at all; throws io::WriteError
// naming the file and the system's reason, or std::runtime_error when it cannot be encoded.
void saveSnapshot(const QImage& picture, const QString& path);
