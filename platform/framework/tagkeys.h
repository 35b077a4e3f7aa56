#pragma once

#include <QString>

#include <array>

// A medium's tags. They keep these names from the loader's record, through a task's properties and its profile, to
// the engine's options.
namespace Tag {

inline constexpr QLatin1StringView Title{"title"};
inline constexpr QLatin1StringView Author{"author"};
inline constexpr QLatin1StringView Artist{"artist"};
inline constexpr QLatin1StringView Copyright{"copyright"};
inline constexpr QLatin1StringView Comment{"comment"};
inline constexpr QLatin1StringView Album{"album"};
inline constexpr QLatin1StringView Genre{"genre"};
inline constexpr QLatin1StringView Composer{"composer"};
inline constexpr QLatin1StringView OriginalArtist{"origaritist"};
inline constexpr QLatin1StringView EncodedBy{"encodedby"};
inline constexpr QLatin1StringView Year{"year"};
inline constexpr QLatin1StringView Timestamp{"timstamp"};
inline constexpr QLatin1StringView Track{"track"};
inline constexpr QLatin1StringView AlbumArtist{"album_artist"};

inline constexpr std::array All{Title,    Author,         Artist,    Copyright, Comment,   Album, Genre,
                                Composer, OriginalArtist, EncodedBy, Year,      Timestamp, Track, AlbumArtist};

// These travel with the tags, but have engine options of their own.
inline constexpr QLatin1StringView Lyrics{"lyrics"};
inline constexpr QLatin1StringView Cover{"id3image"};

} // namespace Tag
