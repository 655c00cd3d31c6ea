/*
 * Tells the JSON layer which members each record has, as a tuple that pairs every JSON name with a
 * pointer to the member. JsonContract walks that tuple: writing puts out each entry in tuple
 * order, and reading compares an incoming name with the entries until one matches. Having a
 * specialisation here is also what makes a type satisfy the JsonRecord concept, so it can be used
 * alone, in a list or in an optional. A field left out of its tuple is neither written nor read.
 */
#pragma once

#include "core/json/JsonContract.h"
#include "core/messages/WebAddressBarPayload.h"
#include "core/messages/WebKeyboardShortcutPayload.h"
#include "core/messages/WebRouteChangedPayload.h"
#include "core/models/AccessibilityPatchManifest.h"
#include "core/models/ReadingSection.h"
#include "core/models/ReadingTextContent.h"
#include "core/models/ReadingTextLink.h"

#include <tuple>

namespace qzo {

// The members of every record that travels as JSON, with their names, in the order
// in which they are written.

template <>
struct JsonRecordMembers<WebRouteChangedPayload>
{
    using R = WebRouteChangedPayload;
    // A member without a value is written as null, not left out: with only Url set to "a" the text
    // is {"Url":"a","Title":null,"Reason":null}.
    static inline const auto Members = std::make_tuple(
        JsonMember<R, std::optional<QString>>{u"Url", &R::Url},
        JsonMember<R, std::optional<QString>>{u"Title", &R::Title},
        JsonMember<R, std::optional<QString>>{u"Reason", &R::Reason});
};

template <>
struct JsonRecordMembers<WebKeyboardShortcutPayload>
{
    using R = WebKeyboardShortcutPayload;
    // The booleans are not optional, so "Alt":null throws, while leaving Alt out keeps the value
    // of a default record.
    static inline const auto Members = std::make_tuple(
        JsonMember<R, std::optional<QString>>{u"Type", &R::Type},
        JsonMember<R, std::optional<QString>>{u"Key", &R::Key},
        JsonMember<R, std::optional<QString>>{u"Code", &R::Code},
        JsonMember<R, bool>{u"Alt", &R::Alt},
        JsonMember<R, bool>{u"Ctrl", &R::Ctrl},
        JsonMember<R, bool>{u"Shift", &R::Shift},
        JsonMember<R, bool>{u"Repeat", &R::Repeat});
};

template <>
struct JsonRecordMembers<WebAddressBarPayload>
{
    using R = WebAddressBarPayload;
    // There is no entry for Ctrl or Alt, so a message that carries them is still accepted and
    // those two are dropped.
    static inline const auto Members = std::make_tuple(
        JsonMember<R, std::optional<QString>>{u"Type", &R::Type},
        JsonMember<R, std::optional<QString>>{u"Text", &R::Text},
        JsonMember<R, std::optional<QString>>{u"Command", &R::Command},
        JsonMember<R, std::optional<QString>>{u"Key", &R::Key},
        JsonMember<R, std::optional<QString>>{u"Code", &R::Code},
        JsonMember<R, bool>{u"Shift", &R::Shift},
        JsonMember<R, bool>{u"Repeat", &R::Repeat});
};

template <>
struct JsonRecordMembers<ReadingSection>
{
    using R = ReadingSection;
    // The counts must be whole numbers in the 32-bit range: 3 is read, but 3.0 arrives as a float
    // and throws.
    static inline const auto Members = std::make_tuple(
        JsonMember<R, std::optional<QString>>{u"Id", &R::Id},
        JsonMember<R, std::optional<QString>>{u"Title", &R::Title},
        JsonMember<R, std::optional<QString>>{u"Preview", &R::Preview},
        JsonMember<R, int>{u"WordCount", &R::WordCount},
        JsonMember<R, int>{u"Depth", &R::Depth},
        JsonMember<R, int>{u"Index", &R::Index},
        JsonMember<R, bool>{u"HasMore", &R::HasMore});
};

template <>
struct JsonRecordMembers<ReadingTextLink>
{
    using R = ReadingTextLink;
    static inline const auto Members = std::make_tuple(
        JsonMember<R, int>{u"StartIndex", &R::StartIndex},
        JsonMember<R, int>{u"Length", &R::Length},
        JsonMember<R, std::optional<QString>>{u"Url", &R::Url});
};

template <>
struct JsonRecordMembers<ReadingTextContent>
{
    using R = ReadingTextContent;
    // Each link goes through the ReadingTextLink table. "Links":null reads as none and [] as an
    // empty list, but [null] throws because a link must be an object.
    static inline const auto Members = std::make_tuple(
        JsonMember<R, std::optional<QString>>{u"Text", &R::Text},
        JsonMember<R, std::optional<QList<ReadingTextLink>>>{u"Links", &R::Links});
};

template <>
struct JsonRecordMembers<AccessibilityPatchManifest>
{
    using R = AccessibilityPatchManifest;
    // QStringList is a QList of QString, so the general list contract handles both lists, and an
    // element that is not a string throws.
    static inline const auto Members = std::make_tuple(
        JsonMember<R, std::optional<QString>>{u"Id", &R::Id},
        JsonMember<R, std::optional<QString>>{u"Name", &R::Name},
        JsonMember<R, std::optional<QString>>{u"Description", &R::Description},
        JsonMember<R, std::optional<QString>>{u"Version", &R::Version},
        JsonMember<R, bool>{u"Enabled", &R::Enabled},
        JsonMember<R, std::optional<QStringList>>{u"UrlPatterns", &R::UrlPatterns},
        JsonMember<R, std::optional<QStringList>>{u"ScriptFiles", &R::ScriptFiles});
};

} // namespace qzo
