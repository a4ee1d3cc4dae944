/*
 * Maps the zoom texts offered to the user onto viewer settings. One table feeds both the list and
 * the lookup, so a row added there is listed and can be applied without further changes.
 */
#include "framework/previewzoom.h"

#include "platform/report/viewer.h"

namespace framework {
namespace {

using Setting = report::Viewer::ZoomSetting;

struct ZoomItem
{
    const char* text;
    Setting setting;
    // Read only when setting is Percentage; the two fitting rows leave it 0.
    int percentage;
};

constexpr ZoomItem kItems[] = {
    {"Largura da Página", Setting::PageWidth, 0},
    {"Página Inteira", Setting::WholePage, 0},
    {"Tamanho Normal", Setting::Percentage, 100},
    {"10%", Setting::Percentage, 10},
    {"25%", Setting::Percentage, 25},
    {"50%", Setting::Percentage, 50},
    {"75%", Setting::Percentage, 75},
    {"100%", Setting::Percentage, 100},
    {"150%", Setting::Percentage, 150},
};

} // namespace

QStringList PreviewZoom::items()
{
    QStringList texts;
    for (const ZoomItem& item : kItems)
        texts << QString::fromUtf8(item.text);
    return texts;
}

bool PreviewZoom::apply(report::Viewer& viewer, const QString& text)
{
    for (const ZoomItem& item : kItems) {
        // The comparison is exact: "Tamanho Normal" and "100%" are separate texts that both set
        // 100, while "100" matches nothing.
        if (text != QString::fromUtf8(item.text))
            continue;
        if (item.setting == Setting::Percentage)
            viewer.setZoomPercentage(item.percentage);
        else
            viewer.setZoomSetting(item.setting);
        return true;
    }
    return false;
}

} // namespace framework
