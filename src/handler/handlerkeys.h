#pragma once

#include <QString>

// The names the handler reads and writes outside its own fields. Each is spelled here once.
namespace HandlerKey {

// Dynamic properties. On the handler, for the host to set: the general refresh resets the two marks below.
inline constexpr char ClearEffect[] = "clear_effect";
// On a task's effect model: a file was added since the marks were last reset.
inline constexpr char EffectAudio[] = "effect_audio";
inline constexpr char EffectSubtitle[] = "effect_subtitle";
// On the preview manager while a track or subtitle choice reloads it: the choice's name, then the int 0.
inline constexpr char StreamType[] = "STREAM_TYPE";

} // namespace HandlerKey

namespace HandlerPref {

inline constexpr QLatin1StringView LogWindowVisible{"log_window_visible"};
inline constexpr QLatin1StringView InfoWindowVisible{"info_window_visible"};
inline constexpr QLatin1StringView LastSubtitleFolder{"LastOpenSubFileFolder"};
inline constexpr QLatin1StringView LastSoundFolder{"LastOpenSoundFileFolder"};

} // namespace HandlerPref
