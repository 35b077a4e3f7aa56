#pragma once

// For tests that link the task library: a 3D task as the 3D editing leaves it, ready for the rewrites of its script.

#include "itemdata/oxmtaskitemdata.h"
#include "itemdata/propkeys.h"
#include "items/oxmtaskitem.h"
#include "output/geometry.h"
#include "profiles/profilekeys.h"
#include "scripts/scriptsyntax.h"
#include "support/sandbox.h"

#include <memory>

namespace Test {

// Destination models of 3D tasks: views squeezed to halves of the frame, or each as large as the frame.
inline constexpr int SideBySideHalves = 3;
inline constexpr int OverAndUnderHalves = 8;
inline constexpr int OverAndUnderWhole = 10;

// A 3D task whose scripts lie in a folder of its own: the produced script, and the copy that rewrites write. Its
// output size is 960 x 540.
struct ThreeDTask
{
    explicit ThreeDTask(int destinationModel)
    {
        folder = makeFolder();
        item = std::make_unique<OxmTaskItem>(folder + "/source.mp4", nullptr, nullptr);
        OxmTaskItemData &data = *item->itemData();
        data.setPropValue(Prop::Effect3DFlag, true);
        data.setPropValue(Prop::Effect3DDestinationModel, destinationModel);
        data.setPropValue(Prop::Effect3DProducedScript, folder + "/produced.avs");
        data.setPropValue(Prop::Effect3DScriptCopy, folder + "/copy.avs");
        data.profile().setParam(Param::Size, "960x540");
    }

    // Writes the produced script of views of source() at 1280 x 720, stacked as given, and puts it in use.
    void produce(const QString &views, const QString &stacked)
    {
        const QString script = "OutputWidth=1280\n"
                               "OutputHeight=720\n"
                               "video2d=Source("
                               + Script::quoted(source())
                               + ",atrack=1,seekmode=1)\n"
                                 "video2d=ConvertFPS(video2d,25)\n"
                               + views + "Vpad=111\n" + stacked;
        writeFile(folder + "/produced.avs", script.toUtf8());
        item->itemData()->setPropValue(Prop::Effect3DScript, folder + "/produced.avs");
    }

    QString source() const { return folder + "/3d source.mkv"; }
    QString scriptInUse() const { return item->itemData()->propValue(Prop::Effect3DScript).toString(); }

    QString folder;
    std::unique_ptr<OxmTaskItem> item;
};

// Letterbox lines of a 4:3 picture in a 16:9 frame: 160 on the left and right of each view.
inline QString sidePadLines(int destinationModel)
{
    Geometry::ZoomResult pads = Geometry::zoom({0, {1280, 720}, 16.0 / 9, {640, 480}, {640, 480}, {}, false});
    return Geometry::takeLetterboxLines(pads, destinationModel) + '\n';
}

} // namespace Test
