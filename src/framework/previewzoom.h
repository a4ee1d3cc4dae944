#pragma once

#include <QStringList>

namespace report {
class Viewer;
}

namespace framework {

// The preview's zoom list: its items and the viewer change each one makes.
class PreviewZoom
{
public:
    // The items in list order, the first being the viewer's starting zoom.
    static QStringList items();
    // Applies the zoom named item; any other text changes nothing and returns false.
    static bool apply(report::Viewer& viewer, const QString& item);
};

} // namespace framework
