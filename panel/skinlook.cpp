/*
 * Builds the bar's whole look as one value, either from the built-in pictures and defaults or from
 * a skin's folder. A read that throws leaves the caller without a look, never with half of one.
 */
#include "panel/skinlook.h"

#include "platform/vcl/picture.h"
#include "platform/vcl/resources.h"
#include "store/skinfiles.h"

namespace panel {

namespace {
constexpr int kDesignHighlightTop = 1;
constexpr int kHighlightAboveIcon = 9;
} // namespace

SkinLook SkinLook::design()
{
    SkinLook look;
    look.left = platform::designPicture("bar-left");
    look.middle = platform::designPicture("bar-middle");
    look.right = platform::designPicture("bar-right");
    // Set apart from the layout: the default IconTop of 11 less kHighlightAboveIcon would give 2,
    // not 1. middleStretch keeps its initial true.
    look.highlightTop = kDesignHighlightTop;
    look.layout = LayoutSettings::defaults();
    return look;
}

SkinLook SkinLook::read(const QString& folder)
{
    SkinLook look;
    look.left = platform::loadPngPicture(store::skinFilePath(folder, QStringLiteral("left.png")));
    look.middle = platform::loadPngPicture(store::skinFilePath(folder, QStringLiteral("main.png")));
    look.right = platform::loadPngPicture(store::skinFilePath(folder, QStringLiteral("right.png")));
    const store::SkinLayout layout = store::SkinLayout::read(folder, layoutRanges());
    look.middleStretch = layout.middleStretch();
    look.layout.IconTop = layout.iconTop();
    look.layout.TileStep = layout.tileStep();
    look.layout.CaptionFontSize = layout.captionFontSize();
    look.layout.CaptionFontColor = layout.captionFontColor();
    look.layout.CaptionFontName = layout.captionFontName();
    // Needs the IconTop assigned above; one below 9 gives a negative top.
    look.highlightTop = look.layout.IconTop - kHighlightAboveIcon;
    return look;
}

} // namespace panel
