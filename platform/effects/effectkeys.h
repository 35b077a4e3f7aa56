#pragma once

#include <QString>

// The names under which a task's effect model keeps its values. Every category, and every key of an entry, is
// spelled here once; the engine's command line, the scripts, the preview and the host's effect forms all read these.

namespace EffectCategory {

inline constexpr QLatin1StringView Audio{"Audio"};
inline constexpr QLatin1StringView Subtitle{"Subtitle"};
inline constexpr QLatin1StringView Crop{"Crop"};
inline constexpr QLatin1StringView Watermark{"Watermark"};
inline constexpr QLatin1StringView Color{"Color"};
inline constexpr QLatin1StringView Effect{"Effect"};
inline constexpr QLatin1StringView Transition{"Transition"};
// The audio effects, one category each: they share the switch key `EffectKey::AudioEffectFlag`.
inline constexpr QLatin1StringView AudioFadeInOut{"AudioFadeInOut"};
inline constexpr QLatin1StringView AudioNormalize{"AudioNormalize"};
inline constexpr QLatin1StringView AudioBandpass{"AudioBandpass"};
inline constexpr QLatin1StringView AudioChorus{"AudioChorus"};
inline constexpr QLatin1StringView AudioFlanger{"AudioFlanger"};
inline constexpr QLatin1StringView AudioEcho{"AudioEcho"};
inline constexpr QLatin1StringView AudioSpeed{"AudioSpeed"};

} // namespace EffectCategory

namespace EffectKey {

// Every entry: true when the entry is checked. An entry keeps it as its check state, not as a value.
inline constexpr QLatin1StringView CheckState{"_checkstate"};

// Crop and rotation ("Crop"). Positions and sizes are in pixels of the model's base size; a width or height of 0
// means the whole picture.
inline constexpr QLatin1StringView CropMinWidth{"crop_minwidth"};
inline constexpr QLatin1StringView CropMinHeight{"crop_minheight"};
inline constexpr QLatin1StringView CropLeft{"crop_left"};
inline constexpr QLatin1StringView CropTop{"crop_top"};
inline constexpr QLatin1StringView CropWidth{"crop_width"};
inline constexpr QLatin1StringView CropHeight{"crop_height"};
inline constexpr QLatin1StringView CropKeepAspectRatio{"crop_keepaspectratio"};
inline constexpr QLatin1StringView CropAspectRatio{"crop_aspectratio"};
inline constexpr QLatin1StringView CropRotationLast{"crop_rotation_last"};
inline constexpr QLatin1StringView CropRotationNow{"crop_rotation_now"};   // degrees
inline constexpr QLatin1StringView CropRotationNowX{"crop_rotation_nowx"}; // 180: mirrored left to right
inline constexpr QLatin1StringView CropRotationNowY{"crop_rotation_nowy"}; // 180: mirrored top to bottom
inline constexpr QLatin1StringView AutoRotation{"auto_rotation"};
inline constexpr QLatin1StringView CropRotationCompare{"crop_rotation_compare"};

// Watermark ("Watermark"). The text or the picture file is what is drawn; the rest is its style.
inline constexpr QLatin1StringView WmText{"wm_text"};
inline constexpr QLatin1StringView WmImage{"wm_image"};
inline constexpr QLatin1StringView WmVPosition{"wm_vposition"};
inline constexpr QLatin1StringView WmHPosition{"wm_hposition"};
inline constexpr QLatin1StringView WmVPosFactor{"wm_vposfactor"};
inline constexpr QLatin1StringView WmHPosFactor{"wm_hposfactor"};
inline constexpr QLatin1StringView WmTransparency{"wm_transparency"}; // percent
inline constexpr QLatin1StringView WmTransFactor{"wm_transfactor"};
inline constexpr QLatin1StringView WmFontStyle{"wm_fontstyle"};
inline constexpr QLatin1StringView WmImageKeepRatio{"wm_imagekeepratio"};
inline constexpr QLatin1StringView WmFontColor{"wm_fontcolor"};
inline constexpr QLatin1StringView WmFontSize{"wm_fontsize"};
inline constexpr QLatin1StringView WmFontName{"wm_fontname"};

// Subtitle entries ("Subtitle"): an embedded stream of the source or a subtitle file.
inline constexpr QLatin1StringView SubFromFile{"sub_fromfile"};
inline constexpr QLatin1StringView SubDisplayName{"sub_displayname"};
inline constexpr QLatin1StringView SubUrl{"sub_url"};
inline constexpr QLatin1StringView SubIndex{"index"}; // the stream in the source; "-1" selects none
inline constexpr QLatin1StringView SubCodecName{"sub_codec_name"};
inline constexpr QLatin1StringView SubTempFile{"sub_temp_file"};
inline constexpr QLatin1StringView SubWidth{"sub_width"};
inline constexpr QLatin1StringView SubHeight{"sub_height"};
inline constexpr QLatin1StringView SubFromVideoConverter{"sub_from_video_converter"};
inline constexpr QLatin1StringView SubPosEditedByUser{"dvdsubtitleposeditbyuser"};
inline constexpr QLatin1StringView SubFontSizeEditedByUser{"subfontsize_editbyuser"};
inline constexpr QLatin1StringView SubVPosition{"sub_vposition"};
inline constexpr QLatin1StringView SubHPosition{"sub_hposition"};
inline constexpr QLatin1StringView SubTransparency{"sub_transparency"};
inline constexpr QLatin1StringView SubTransFactor{"sub_transfactor"};
inline constexpr QLatin1StringView SubVPosFactor{"sub_vposfactor"};
inline constexpr QLatin1StringView SubFontSizeFactor{"sub_fontsize_factor"};
inline constexpr QLatin1StringView SubFontStyle{"sub_fontstyle"};
inline constexpr QLatin1StringView SubFontColor{"sub_fontcolor"};
inline constexpr QLatin1StringView SubFrameColor{"sub_framecolor"};
inline constexpr QLatin1StringView SubFontSize{"sub_fontsize"};
inline constexpr QLatin1StringView SubFontName{"sub_fontname"};
inline constexpr QLatin1StringView SubLineMargin{"sub_linemargin"};
inline constexpr QLatin1StringView FontStyleUseDefault{"fontstyleusedefault"};
inline constexpr QLatin1StringView SubFrameSize{"sub_framesize"};
inline constexpr QLatin1StringView SubUseCustomStyle{"sub_use_custom_style"};
inline constexpr QLatin1StringView SubSaveAsStream{"sub_save_as_stream"};

// Audio entries ("Audio"): an embedded track of the source or an audio file the user added.
inline constexpr QLatin1StringView AudioIsFile{"audio_isfile"};
inline constexpr QLatin1StringView AudioDisplayName{"audio_displayname"};
inline constexpr QLatin1StringView AudioUrl{"audio_url"};
inline constexpr QLatin1StringView TrackId{"trackid"};
inline constexpr QLatin1StringView Channels{"channels"};
inline constexpr QLatin1StringView SampleRate{"sample_rate"};
inline constexpr QLatin1StringView BitRate{"bitrate"};
inline constexpr QLatin1StringView CodecName{"codec_name"};
inline constexpr QLatin1StringView Duration{"duration"};
inline constexpr QLatin1StringView ForDub{"fordub"};
inline constexpr QLatin1StringView PlayLoop{"play_loop"};
// Bookkeeping of the command line: how many added files went into the output.
inline constexpr QLatin1StringView AudioSubFileCount{"audio_sub_file_count"};

// Brightness, contrast and saturation ("Color"), each -50 to 50.
inline constexpr QLatin1StringView BcsBrightness{"bcs_brightness"};
inline constexpr QLatin1StringView BcsContrast{"bcs_contrast"};
inline constexpr QLatin1StringView BcsSaturation{"bcs_saturation"};

// Frame effects ("Effect"): its children are special effects, each naming its `SpecialEffect::Id`.
inline constexpr QLatin1StringView EffectId{"id"};
inline constexpr QLatin1StringView ThreeDFlag{"3deffect_flag"};
// The preview's record of the clip it last opened: the player's own, kept opaque here.
inline constexpr QLatin1StringView AvsInfo{"avs_info"};

// Transition of a part of a joined item ("Transition").
inline constexpr QLatin1StringView TransPattern{"trans_pattern"};
inline constexpr QLatin1StringView TransEnable{"trans_enable"};
inline constexpr QLatin1StringView TransLength{"trans_length"}; // milliseconds

// Audio effects: every audio-effect category has the switch, then its own values.
inline constexpr QLatin1StringView AudioEffectFlag{"audio_effect_flag"};
inline constexpr QLatin1StringView AudioFadeInEnable{"audio_fade_in_enable"};
inline constexpr QLatin1StringView AudioFadeOutEnable{"audio_fade_out_enable"};
inline constexpr QLatin1StringView AudioFadeIn{"audio_fade_in"}; // seconds
inline constexpr QLatin1StringView AudioFadeOut{"audio_fade_out"};
inline constexpr QLatin1StringView AudioNormalizeMaxLevel{"audio_normalize_maxLevel"};
inline constexpr QLatin1StringView AudioBandpassType{"audio_bandpass_type"};
inline constexpr QLatin1StringView AudioBandpassFrequency{"audio_bandpass_requency"}; // stored names keep this spelling
inline constexpr QLatin1StringView AudioBandpassSteepness{"audio_bandpass_steepness"};
inline constexpr QLatin1StringView AudioChorusGainIn{"audio_chorus_gainin"};
inline constexpr QLatin1StringView AudioChorusGainOut{"audio_chorus_gainout"};
inline constexpr QLatin1StringView AudioChorusDelay{"audio_chorus_delay"};
inline constexpr QLatin1StringView AudioChorusDecay{"audio_chorus_decay"};
inline constexpr QLatin1StringView AudioFlangerGainIn{"audio_flanger_gainin"};
inline constexpr QLatin1StringView AudioFlangerGainOut{"audio_flanger_gainout"};
inline constexpr QLatin1StringView AudioFlangerDelay{"audio_flanger_delay"};
inline constexpr QLatin1StringView AudioFlangerDecay{"audio_flanger_decay"};
inline constexpr QLatin1StringView AudioFlangerSpeed{"audio_flanger_speed"};
inline constexpr QLatin1StringView AudioEchoGainIn{"audio_echo_gainin"};
inline constexpr QLatin1StringView AudioEchoGainOut{"audio_echo_gainout"};
inline constexpr QLatin1StringView AudioEchoDelay{"audio_echo_delay"};
inline constexpr QLatin1StringView AudioEchoDecay{"audio_echo_decay"};
inline constexpr QLatin1StringView AudioSpeedFactor{"audio_speed_factor"}; // percent

} // namespace EffectKey
