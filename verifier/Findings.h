// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The stable short code of each kind of finding. It is printed with every message, in both
// output formats, so that authors and scripts can look a message up in the manual page
// (korinda-verifier(1)), which lists every code with an example. A code keeps its meaning
// for ever: a new kind of finding takes a new code, a dropped one leaves its code unused.
namespace finding {

// The bytes of the file.
inline constexpr char kReadFailed[] = "K001";
inline constexpr char kOpenFailed[] = "K002";
inline constexpr char kNotKrnName[] = "K003";
inline constexpr char kLfOnly[] = "K004";
inline constexpr char kLoneLf[] = "K005";
inline constexpr char kMixedLineEnds[] = "K006";
inline constexpr char kEndOfTextByte[] = "K007";
inline constexpr char kUtf8Bom[] = "K008";
inline constexpr char kUtf8Text[] = "K009";
inline constexpr char kUndefinedByte[] = "K010";

// The sections: title, description, cover, page count.
inline constexpr char kNoTitle[] = "K011";
inline constexpr char kEmptyTitle[] = "K012";
inline constexpr char kLongTitle[] = "K013";
inline constexpr char kTitleTwice[] = "K014";
inline constexpr char kTitleRepeated[] = "K015";
inline constexpr char kValueIsHeader[] = "K016";
inline constexpr char kBlankDescriptionLine[] = "K017";
inline constexpr char kDescriptionLineIsPageHeader[] = "K018";
inline constexpr char kDescriptionSwallows[] = "K019";
inline constexpr char kMisspeltHeader[] = "K020";
inline constexpr char kSectionRepeated[] = "K021";
inline constexpr char kNoComment[] = "K022";
inline constexpr char kNoPicture[] = "K023";
inline constexpr char kNoPageCount[] = "K024";
inline constexpr char kPageCountInvalid[] = "K025";
inline constexpr char kPageCountHexadecimal[] = "K026";
inline constexpr char kPageCountNotPositive[] = "K027";
inline constexpr char kSectionNotRead[] = "K028";

// The files a story names.
inline constexpr char kCoverMissing[] = "K030";
inline constexpr char kCoverUnreadable[] = "K031";
inline constexpr char kCoverSize[] = "K032";
inline constexpr char kPictureNameEmpty[] = "K033";
inline constexpr char kPictureMissing[] = "K034";
inline constexpr char kPictureUnreadable[] = "K035";
inline constexpr char kPictureSize[] = "K036";
inline constexpr char kNarrationMissing[] = "K037";
inline constexpr char kNarrationUnreadable[] = "K038";
inline constexpr char kBackslash[] = "K039";
inline constexpr char kCaseOnlyMatch[] = "K040";
inline constexpr char kAccentFoldedMatch[] = "K041";

// The pages.
inline constexpr char kPageHeaderMalformed[] = "K050";
inline constexpr char kPageBeyondCount[] = "K051";
inline constexpr char kPageRepeated[] = "K052";
inline constexpr char kRecordCutByEnd[] = "K053";
inline constexpr char kRecordCutByHeader[] = "K054";
inline constexpr char kRecordLineIsHeader[] = "K055";
inline constexpr char kExtraRecordLine[] = "K056";
inline constexpr char kPagesMissing[] = "K057";
inline constexpr char kPageHeaderNotRead[] = "K058";
inline constexpr char kTextTooWide[] = "K060";
inline constexpr char kAmpersand[] = "K061";
inline constexpr char kLineTimesMalformed[] = "K062";

// The library: what one story file does to the others.
inline constexpr char kNotListed[] = "K070";
inline constexpr char kNotSelectable[] = "K071";
inline constexpr char kTitleShared[] = "K072";
inline constexpr char kFolderWithoutStories[] = "K080";

// The size of the file.
inline constexpr char kLineTooLong[] = "K090";

// Story packs (.zip).
inline constexpr char kPackNameGuessed[] = "K100";
inline constexpr char kPackEntryUnreadable[] = "K101";
inline constexpr char kPackEntryTooBig[] = "K102";
inline constexpr char kPackUnopened[] = "K103";
inline constexpr char kPackStoriesTooBig[] = "K104";

}  // namespace finding
