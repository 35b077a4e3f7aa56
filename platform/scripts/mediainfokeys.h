#pragma once

#include "media/recordkeys.h"
#include "profiles/profilekeys.h"

#include <QString>

// The keys of a source record (`MediaInfo::keys`) that the generator reads. Keys that other records already spell
// are taken from them.
namespace ScriptKey {

using Key::Type; // "video", "audio" or "image"
using Key::Url;  // the location to open; a prefix may say how ("DVDISO://", "DS:\\")
inline constexpr QLatin1StringView SeekMode{"seekmode"};
using Param::Length; // "t": seconds to play
using Param::Start;  // "ss": seconds into the source
using Param::Zoom;   // how a picture of another shape fits the output
inline constexpr QLatin1StringView StoredWidth{"ow"};
inline constexpr QLatin1StringView StoredHeight{"oh"};
inline constexpr QLatin1StringView DisplayRatio{"dr"};
inline constexpr QLatin1StringView UseAudio{"useaudio"};
inline constexpr QLatin1StringView RotationAngle{"rotationangel"}; // degrees the user turned the picture
inline constexpr QLatin1StringView FlipHorizontal{"fliphorizontal"};
inline constexpr QLatin1StringView FlipVertical{"flipvertical "};          // the space belongs to the key
inline constexpr QLatin1StringView AutoRotationAngle{"autorotationangel"}; // the file's own turn, a float

} // namespace ScriptKey

// The values of ScriptKey::SeekMode.
namespace SeekMode {
inline constexpr int Frames = 1;    // frame-exact seeking through an index
inline constexpr int Timestamp = 3; // the source seeks by time itself (DVDs, ASF, the system decoder)
} // namespace SeekMode

// The values of ScriptKey::Type that no stream record has.
namespace SourceType {
inline constexpr QLatin1StringView Image{"image"};
} // namespace SourceType
