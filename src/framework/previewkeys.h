#pragma once

class QKeyEvent;

namespace report {
class Viewer;
}

namespace framework {

// The preview's keyboard: page keys, Home and End and the arrows move through the viewer's
// pages and scroll within the page shown.
class PreviewKeys
{
public:
    // Runs the key's action on viewer; false for a key that is not one of them.
    static bool apply(report::Viewer& viewer, const QKeyEvent& key);
};

} // namespace framework
