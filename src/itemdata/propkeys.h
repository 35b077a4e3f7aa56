#pragma once

#include "framework/tagkeys.h"
#include "items/oxtaskcolumn.h"
#include "media/recordkeys.h"

#include <QString>

// The keys of a task's property map that are the task's own; the keys a record of the loader brings are those of
// Key:: (media/recordkeys.h), the tags those of Tag:: (framework/tagkeys.h). Each key is spelled here once; add a
// key here before using it anywhere.
namespace Prop {

using Key::Angles;
using Key::AudioTrack;
using Key::Bitrate;
using Key::DiscName;
using Key::Duration;
using Key::FileSize;
using Key::Format;
using Key::Height;
using Key::LongName;
using Key::MediaType;
using Key::Name;
using Key::OriginalName;
using Key::ParseName;
using Key::Start;
using Key::Url;
using Key::Width;

// Naming
inline constexpr QLatin1StringView NameEditByUser{"name_edit_byuser"};
inline constexpr QLatin1StringView SegmentOriginalName{"segment_ori_name"};
inline constexpr QLatin1StringView ClipIndex{"clip_index"}; // the number of a clip root among those of one source
inline constexpr QLatin1StringView OriginalFullName{"ori_fullname"}; // a title's or chapter's full shown name

// Source and output
inline constexpr QLatin1StringView TargetPath{"target_path"};
inline constexpr QLatin1StringView TargetThumbnails{"target_thumbnails"};
inline constexpr QLatin1StringView RealOutputSize{"realoutputsize"}; // measured output bytes; -1 settings changed
inline constexpr QLatin1StringView Cover{"cover"};
inline constexpr QLatin1StringView DecodeFormat{"decodeFormat"};
inline constexpr QLatin1StringView ThumbPath{"thumbPath"};
inline constexpr QLatin1StringView FirstImage{"av_first_image"};
inline constexpr QLatin1StringView FirstFrameImage{"firstFrameImage"}; // a segment's first picture
inline constexpr QLatin1StringView AvsScriptFile{"tmpAvsFile"};
inline constexpr QLatin1StringView PassLogFile{"passlogfile"};
inline constexpr QLatin1StringView IgnoreLevelParam{"ignore_level_param"};

// DVD
inline constexpr QLatin1StringView Angle{"angle"};
inline constexpr QLatin1StringView Subtitle{"subtitle"};

// Disc database information; the columns of the same keys show it
using ColumnKey::Actors;
using ColumnKey::Director;
using ColumnKey::Studio;
using Key::TitleNumber;
using Tag::Genre;
inline constexpr QLatin1StringView ReleaseDate{"releaseDate"};
inline constexpr QLatin1StringView DataProvider{"dataProvider"};
inline constexpr QLatin1StringView ChapterNumber{"chapterNum"}; // counted from 1

// Clip segments
inline constexpr QLatin1StringView End{"end"};
inline constexpr QLatin1StringView Max{"max"};
inline constexpr QLatin1StringView Min{"min"};
inline constexpr QLatin1StringView Mask{"mask"};
inline constexpr QLatin1StringView SegmentIndex{"index"};
inline constexpr QLatin1StringView IsMs{"isMs"};
inline constexpr QLatin1StringView RealStart{"realStart"};
inline constexpr QLatin1StringView RealEnd{"realEnd"};
inline constexpr QLatin1StringView SourceStart{"source_start"}; // start of the range the item was cut from
inline constexpr QLatin1StringView ClipId{"nID"};
inline constexpr QLatin1StringView UniqueId{"uniqueID"};
inline constexpr QLatin1StringView IsAudioSegment{"isAudioSegment"};
inline constexpr QLatin1StringView Merge{"merge"};
inline constexpr QLatin1StringView ClippedTask{"orignal"}; // a clip root's source task: its identity() as qulonglong

// Joined items and transitions
inline constexpr QLatin1StringView AutoJointAudio{"autojointaudio"};
inline constexpr QLatin1StringView TransPattern{"trans_pattern"};
inline constexpr QLatin1StringView TransEnable{"trans_enable"};
inline constexpr QLatin1StringView TransLength{"trans_length"};
inline constexpr QLatin1StringView TransLengthByUser{"trans_duration_byuser"}; // remembered length; 0 not yet

// Pictures
inline constexpr QLatin1StringView Orientation{"orient"};
inline constexpr QLatin1StringView PictureOrientation{"pic_orient"}; // as the loader reported it
inline constexpr QLatin1StringView ImageTempUrl{"image_tmpurl"};
inline constexpr QLatin1StringView ImageTempOrientation{"image_orient"};
inline constexpr QLatin1StringView ImageTempSize{"image_tmpsize"};

// 3D
inline constexpr QLatin1StringView Effect3DFlag{"3deffect_flag"};
inline constexpr QLatin1StringView Effect3DOutputType{"3deffect_output_type"};
inline constexpr QLatin1StringView Effect3DScript{"3deffect_avs_url"};
inline constexpr QLatin1StringView Effect3DSourceModel{"3deffect_src_model"}; // layout of the two views in the source
inline constexpr QLatin1StringView Effect3DDestinationModel{"3deffect_dest_model"};    // and in the output
inline constexpr QLatin1StringView Effect3DWidth{"3deffect_width"};                    // the 3D output size
inline constexpr QLatin1StringView Effect3DProducedScript{"current_3deffect_avs_url"}; // where rewrites start
inline constexpr QLatin1StringView Effect3DScriptCopy{"3deffect_avs_url_backup"};      // where rewrites write
inline constexpr QLatin1StringView Effect3DHeight{"3deffect_height"};
inline constexpr QLatin1StringView Effect3DOriginalUrl{"3deffect_org_url"}; // the source before the conversion
inline constexpr QLatin1StringView Effect3DRemoved{"3deffect_remove_act"};  // a clear took the 3D effect away
inline constexpr QLatin1StringView CustomizedParams{"customizedParams"};    // the user changed a profile parameter

} // namespace Prop

// The values of Prop::Effect3DOutputType that the conversion tells apart: how the output frame carries the two views.
namespace Output3D {
inline constexpr int SideBySide = 3;
inline constexpr int Stacked = 8;
inline constexpr int Shutter = 14; // frame-sequential, the one kind that shutter glasses show
} // namespace Output3D

// Preferences that the task's rules read.
namespace PrefKey {
// Sources turn upright by the rotation their video stream carries.
inline constexpr QLatin1StringView CheckAutoRotation{"check_auto_rotation"};
// The stop question's "Delete unfinished file(s)" box as it was last left: a check state, 0 or 2.
inline constexpr QLatin1StringView ConvertCheckboxState{"convert_checkbox_state"};
// The decode check tries the system's DirectShow-style reader first for formats it has no rule for.
inline constexpr QLatin1StringView UseDirectShow{"useDirectShow"};
// A finished task announces itself in a pop-up notice.
inline constexpr QLatin1StringView ShowInfo{"show_info"};
// DVD titles show their chapters as child tasks; the edit controller writes it.
inline constexpr QLatin1StringView ChapterMode{"chapter_mode"};
} // namespace PrefKey

// Dynamic properties of a run's engine process, shared by the run, the argument builders and the scheduler.
namespace RunProp {
inline constexpr const char *UseGpuAccelerator = "usegpuaccelerator";
inline constexpr const char *GpuAcceleratorTryTimes = "gpuaccelerator_trytimes";
inline constexpr const char *CannotGpuAccelerator = "cannotgpuaccelerator";
inline constexpr const char *QuitByUser = "quitByUser";
inline constexpr const char *ReserveOut = "reserveOut";
} // namespace RunProp

// Dynamic properties of the scheduler's bookkeeping.
namespace SessionProp {
// On a task: its start check failed; cleared when the run's end reaches it while it is selected.
inline constexpr const char *FinishDestError = "tp_finish_dest_error";
// On the scheduler: the next engine start begins a new session.
inline constexpr const char *BeginTpSession = "beginTpSession";
} // namespace SessionProp
