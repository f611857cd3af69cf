/*
 * Turns the core's values, such as counts, dates, removal reasons, update steps and finished runs,
 * into the sentences the user reads. The functions pick an entry by number, by enum case or by
 * variant alternative, and fill it with names, counts and sizes. Shorter phrases are built first
 * and set into longer ones: a size comes from the formatter, a number of items from `items`, and a
 * name is often wrapped by `isolated` so its writing direction cannot disturb the sentence. No
 * state is kept between calls; ages are measured against a `now` that the caller passes in.
 */
#include "UninstallCore/words/Words.h"

#include "TessaryKit/text/Copy.h"
#include "TessaryKit/text/Formatting.h"
#include "UninstallCore/resources/CoreBundle.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <limits>
#include <type_traits>
#include <variant>
#include <vector>

namespace uninstall::Words {

namespace {

// The one-or-other choice of every counted text: exactly 1 takes the text for one, whose default
// spells the 1 out; every other count, 0 and negative ones too, the general text.
std::string counted(Count count, const Entry<>& one, const Entry<Count>& other)
{
    return count == 1 ? one() : other(count);
}

// Container sizes are unsigned while a Count may be negative, so the conversion is spelled out in
// this one place.
Count countOf(std::size_t size) { return static_cast<Count>(size); }

// How many entries of a run are apps and how many are items beside them.
struct Moved {
    Count apps = 0;
    Count others = 0;
};

// Each entry lands in exactly one of the two counters, so together they equal the number of
// entries: one bundle and three other items give 1 and 3.
Moved movedIn(const JournalRun& run)
{
    Moved moved;
    for (const auto& entry : run.entries) {
        if (entry.kind == Kind::bundle)
            ++moved.apps;
        else
            ++moved.others;
    }
    return moved;
}

std::string listed(Names names) { return tessary::Copy::list(names); }

// The five texts of one way of telling an age ("Opened ...", "Used ...").
struct AgeTexts {
    // These are references, so whatever they bind to must outlive the table. The two constant
    // tables below can be constexpr only because the entries they name have static storage.
    const Entry<>& today;
    const Entry<>& yesterday;
    const Entry<Count>& days;
    const Entry<Count>& months;
    const Entry<Count>& years;
};

// This table and the next have the same shape, so `told` applies one set of age limits to both
// wordings and they cannot drift apart.
constexpr AgeTexts openedTexts{entries::opened::today, entries::opened::yesterday, entries::opened::days,
                               entries::opened::months, entries::opened::years};
constexpr AgeTexts usedTexts{entries::used::today, entries::used::yesterday, entries::used::days, entries::used::months,
                             entries::used::years};

// Takes the bucket from `age` and only picks the words for it. A date that `age` cannot place
// gives nothing, which callers pass on as "no text" rather than as an error.
std::optional<std::string> told(const AgeTexts& texts, platform::Date date, platform::Date now)
{
    const auto bucket = age(date, now);
    if (!bucket)
        return std::nullopt;
    // The switch has no default, so a compiler that checks switches can point out a bucket added
    // later without a text. The return after it serves only a value outside the enumerators.
    switch (bucket->bucket) {
    case Age::Bucket::today:
        return texts.today();
    case Age::Bucket::yesterday:
        return texts.yesterday();
    case Age::Bucket::days:
        return texts.days(bucket->count);
    case Age::Bucket::months:
        return texts.months(bucket->count);
    case Age::Bucket::years:
        return texts.years(bucket->count);
    }
    return std::nullopt;
}

// One text per case of `Reason`; a case without an overload here does not compile.
struct ReasonText {
    // Only the text for an identifier declared inside the app uses this name. The other overloads
    // take what they need from their own case, such as the `appName` held by InstallerOfInstalled.
    Text appName;

    std::string operator()(const Reason::TheApp&) const { return entries::reason::theApp(); }
    std::string operator()(const Reason::ExactID& c) const { return entries::reason::exactID(c.bundleID); }
    std::string operator()(const Reason::DeclaredInside& c) const
    {
        return entries::reason::declaredInside(c.partID, appName);
    }
    std::string operator()(const Reason::LongerID& c) const { return entries::reason::longerID(c.id); }
    std::string operator()(const Reason::Group& c) const { return entries::reason::group(c.groupID); }
    std::string operator()(const Reason::SharedGroup& c) const
    {
        return entries::reason::sharedGroup(listed(c.appNames));
    }
    // The family's own shared group reads as any shared group.
    std::string operator()(const Reason::HarrowlyShared& c) const
    {
        return entries::reason::sharedGroup(listed(c.appNames));
    }
    std::string operator()(const Reason::MakerChild& c) const { return entries::reason::makerChild(c.makerFolder); }
    std::string operator()(const Reason::MakerFolder&) const { return entries::reason::makerFolder(); }
    std::string operator()(const Reason::LinkToBundle&) const { return entries::reason::linkToBundle(); }
    std::string operator()(const Reason::CrashReport&) const { return entries::reason::crashReport(); }
    std::string operator()(const Reason::ICloud&) const { return entries::reason::iCloud(); }
    std::string operator()(const Reason::Documents&) const { return entries::reason::documents(); }
    std::string operator()(const Reason::AnotherCopy& c) const { return entries::reason::anotherCopy(c.path); }
    std::string operator()(const Reason::NamedLike& c) const { return entries::reason::namedLike(c.name); }
    std::string operator()(const Reason::InstallerFile&) const { return entries::reason::installerFile(); }
    std::string operator()(const Reason::LaunchLabel& c) const { return entries::reason::launchLabel(c.label); }
    std::string operator()(const Reason::ProgramInside&) const { return entries::reason::programInside(); }
    std::string operator()(const Reason::AssociatedID&) const { return entries::reason::associatedID(); }
    std::string operator()(const Reason::ReceiptListed& c) const { return entries::reason::receiptListed(c.package); }
    std::string operator()(const Reason::ReceiptOnly& c) const { return entries::reason::receiptOnly(c.package); }
    std::string operator()(const Reason::AppleData&) const { return entries::reason::appleData(); }
    std::string operator()(const Reason::Leftover& c) const { return entries::reason::leftover(c.id); }
    std::string operator()(const Reason::KnownApp& c) const { return entries::reason::knownApp(c.source); }
    std::string operator()(const Reason::SystemExtension&) const { return entries::reason::systemExtension(); }
    std::string operator()(const Reason::DockTile&) const { return entries::reason::dockTile(); }
    std::string operator()(const Reason::InstallerOfInstalled& c) const
    {
        return entries::reason::installerOfInstalled(c.appName);
    }
    std::string operator()(const Reason::InstallerUnknown&) const { return entries::reason::installerUnknown(); }
    std::string operator()(const Reason::ReceiptRecord& c) const { return entries::reason::receiptRecord(c.package); }
    std::string operator()(const Reason::SafariExtension&) const { return entries::ext::safari(); }
    std::string operator()(const Reason::ExtensionIn& c) const
    {
        return entries::reason::extensionIn(c.extension, c.browser, c.profile);
    }
};

} // namespace

// The key, the English text and the values pass through unchanged; the core bundle's string table
// makes the final sentence.
std::string text(std::string_view key, std::string_view english, std::span<const platform::format::Value> values)
{
    return BundleFinder::coreStrings().text(key, english, values);
}

std::optional<Age> age(platform::Date date, platform::Date now)
{
    // NaN or an infinite date has to stop here: NaN fails both comparisons below and would reach
    // the cast to Count, which has no defined result for it.
    if (!std::isfinite(date.secondsSince1970) || !std::isfinite(now.secondsSince1970))
        return std::nullopt;
    // Two finite dates far apart can still differ by more than a double holds, or than a Count does.
    const double days = std::trunc(now.since(date) / 86'400.0);
    // Days are full spans of 24 hours, not calendar days: 23 hours ago is today even when midnight
    // lies between. A date in the future gives a negative number and also reads as today.
    if (days < 1)
        return Age::today();
    // The limit lies just below the largest signed 64-bit number, about 9.223e18, so the cast is
    // reached only by values that fit. Larger differences, infinity included, become the largest
    // Count instead.
    constexpr double countLimit = 9.2e18;
    const Count whole = days >= countLimit ? std::numeric_limits<Count>::max() : static_cast<Count>(days);
    if (whole == 1)
        return Age::yesterday();
    // Days are told from 2 to 59. At 60 the months begin with 60 / 30 = 2, so the months text is
    // not asked for a single month.
    if (whole < 60)
        return Age::days(whole);
    // Months divide by 30 and drop the rest: 89 days are 2 months and 729 days are 24. At 730 the
    // years take over with 730 / 365 = 2, so a single year is not told either.
    if (whole <= 729)
        return Age::months(whole / 30);
    return Age::years(whole / 365);
}

std::optional<std::string> opened(std::optional<platform::Date> date, platform::Date now)
{
    // A missing date and a date that is not finite end alike, with no text; the second is caught
    // inside `told`.
    if (!date)
        return std::nullopt;
    return told(openedTexts, *date, now);
}

std::optional<std::string> lastSeen(const std::optional<LastSeen>& seen, bool openNow, platform::Date now)
{
    // Being open now outranks the record, so an app with no record at all still gets a text while
    // it is open.
    if (openNow)
        return entries::seen::openNow();
    if (!seen)
        return std::nullopt;
    // Only two of the three cases carry on to the date. "Opened recently" is told without an age,
    // so neither the record's date nor `now` is read for it.
    switch (seen->kind()) {
    case LastSeen::Case::opened:
        return told(openedTexts, seen->date(), now);
    case LastSeen::Case::openedRecently:
        return entries::seen::openedRecently();
    case LastSeen::Case::used:
        return told(usedTexts, seen->date(), now);
    }
    return std::nullopt;
}

std::string source(AppSource source)
{
    switch (source) {
    case AppSource::appStore:
        return entries::source::appStore();
    case AppSource::otherStore:
        return entries::source::otherStore();
    case AppSource::iPhone:
        return entries::source::iPhone();
    case AppSource::steam:
        return entries::source::steam();
    case AppSource::battleNet:
        return entries::source::battleNet();
    case AppSource::jetBrains:
        return entries::source::jetBrains();
    case AppSource::addOn:
        return entries::source::addOn();
    case AppSource::browserExtension:
        return entries::source::browserExtension();
    case AppSource::apple:
        return entries::source::apple();
    case AppSource::other:
        return entries::source::other();
    }
    // Only a value outside the enumerators gets here. It reads as the general source, so no
    // particular store is named without grounds.
    return entries::source::other();
}

namespace {

/// Whether the text is one isolate as a whole: U+2068 first, and the U+2069 that closes it last.
bool setApart(Text name)
{
    constexpr Text first = "\u2068", pop = "\u2069";
    // Each mark takes three bytes in UTF-8, so six bytes is the shortest text that can qualify: an
    // opening and a closing mark with nothing between them.
    if (name.size() < 6 || !name.starts_with(first) || !name.ends_with(pop))
        return false;
    std::size_t open = 0;
    // Moving one byte at a time finds the marks without decoding. In valid UTF-8 the three bytes
    // of a mark cannot match from the middle of another character, and the bound keeps `substr`
    // from giving a short piece near the end.
    for (std::size_t at = 0; at + 3 <= name.size(); ++at) {
        const Text mark = name.substr(at, 3);
        if (mark == "\u2066" || mark == "\u2067" || mark == first) {
            // The three kinds of opening mark count alike, because U+2069 closes whichever isolate
            // was opened last.
            ++open;
        } else if (mark == pop) {
            if (open == 0)
                return false;
            // The first isolate closes before the end: the text holds more than one.
            if (--open == 0)
                return at + 3 == name.size();
        }
    }
    // The marks ran out with an isolate still open. In U+2068, U+2067, a name and one U+2069, the
    // last mark closes only the inner isolate: the depth goes 1, 2, 1, so the text is not closed
    // as a whole.
    return false;
}

} // namespace

// Wraps a name between U+2068 and U+2069. The first takes the direction from the name's own first
// strong character, and the pair keeps that direction from reordering the words around it. The
// result passes `setApart`, so isolating a name twice gives the same text as doing it once.
std::string isolated(Text name)
{
    if (setApart(name))
        return std::string(name);
    // The name's own isolates stay within it: one it leaves open is closed before this one's end, and one
    // it closes without opening closes an opening added for it, not this one.
    constexpr Text initiators[] = {"\u2066", "\u2067", "\u2068"};
    constexpr Text pop = "\u2069";
    // `open` holds the isolates still waiting for a close, and `stray` the closes that had nothing
    // to close. Both start at 0 and can both be above 0 at the end.
    std::size_t open = 0, stray = 0;
    for (std::size_t at = 0; at + 3 <= name.size(); ++at) {
        const Text mark = name.substr(at, 3);
        if (std::ranges::find(initiators, mark) != std::end(initiators)) {
            ++open;
        } else if (mark == pop) {
            // A close pairs only with an opening before it. For U+2069 followed by U+2067, the
            // close is stray and the later opening stays open, so the counts end at 1 and 1
            // instead of cancelling out.
            if (open > 0)
                --open;
            else
                ++stray;
        }
    }
    std::string text;
    // The marks to add are stray + 1 in front and open + 1 behind, together 2 + open + stray, at
    // three bytes each.
    text.reserve(name.size() + 3 * (2 + open + stray));
    // Running up to and including `stray` adds one opening for the outer isolate and one for each
    // stray close. With one stray close, two openings go in front: the close inside the name ends
    // the second, and the first lasts to the end.
    for (std::size_t i = 0; i <= stray; ++i)
        text += "\u2068";
    text += name;
    // The closes run the same way, innermost first: one for each isolate the name left open, then
    // the one that ends the outer isolate.
    for (std::size_t i = 0; i <= open; ++i)
        text += pop;
    return text;
}

// Sets each name apart before joining, so the separators lie outside the isolates and names of
// different directions keep their order in the list. `listed` joins the names as they are.
std::string isolatedList(Names names)
{
    std::vector<std::string> set;
    set.reserve(names.size());
    for (const std::string& name : names)
        set.push_back(isolated(name));
    return tessary::Copy::list(set);
}

// The visitor lives only for this one call, so holding the name as it was passed in is enough.
std::string reason(const Reason& reason, Text appName) { return std::visit(ReasonText{appName}, reason.value()); }

std::string refusal(Protection::Refusal refusal)
{
    switch (refusal) {
    case Protection::Refusal::apple:
        return entries::refusal::apple();
    case Protection::Refusal::unsignedAppleID:
        return entries::refusal::unsignedAppleID();
    case Protection::Refusal::system:
        return entries::refusal::system();
    case Protection::Refusal::ignored:
        return entries::refusal::ignored();
    case Protection::Refusal::itself:
        return entries::refusal::itself();
    case Protection::Refusal::notAnID:
        return entries::refusal::notAnID();
    }
    // A value outside the enumerators still reads as a refusal, so the caller has a sentence to
    // show and no empty text.
    return entries::refusal::system();
}

std::string why(Preview::Why why)
{
    switch (why) {
    case Preview::Why::unticked:
        return entries::why::unticked();
    case Preview::Why::kept:
        return entries::why::kept();
    case Preview::Why::needsPassword:
        return entries::why::needsPassword();
    case Preview::Why::noTrash:
        return entries::why::noTrash();
    case Preview::Why::refused:
        return entries::why::refused();
    case Preview::Why::clash:
        return entries::why::clash();
    case Preview::Why::running:
        return entries::why::running();
    case Preview::Why::holdsStaying:
        return entries::why::holdsStaying();
    }
    // An unknown value reads as kept, which names no particular obstacle such as a password or a
    // running app.
    return entries::why::kept();
}

std::string skip(Skip::Why why)
{
    switch (why) {
    case Skip::Why::changed:
        return entries::skip::changed();
    case Skip::Why::noLongerMatches:
        return entries::skip::noLongerMatches();
    case Skip::Why::notFound:
        return entries::skip::notFound();
    case Skip::Why::noTrash:
        return entries::skip::noTrash();
    case Skip::Why::refused:
        return entries::skip::refused();
    case Skip::Why::failed:
        return entries::skip::failed();
    case Skip::Why::stillRunning:
        return entries::skip::stillRunning();
    case Skip::Why::couldNotStop:
        return entries::skip::couldNotStop();
    case Skip::Why::stopped:
        return entries::skip::stopped();
    case Skip::Why::unrecorded:
        return entries::skip::unrecorded();
    }
    // An unknown value is told as a failure, so an item that was skipped for an unlisted cause is
    // not passed off as something milder.
    return entries::skip::failed();
}

std::string fdaState(bool on) { return on ? entries::fda::on() : entries::fda::off(); }

namespace families {

std::string Items::operator()(Count count) const { return counted(count, entries::items::one, entries::items::count); }

std::string Items::countSize(Count count, std::int64_t bytes) const
{
    // The size is formatted once for both texts. `counted` does not fit here, because its text for
    // one takes no values and this one needs the size.
    const std::string size = tessary::Formatting::bytes(bytes);
    return count == 1 ? entries::items::oneSize(size) : entries::items::countSize(count, size);
}

std::string Sorts::operator()(AppList::Sort order) const
{
    switch (order) {
    case AppList::Sort::name:
        return entries::sort::name();
    case AppList::Sort::size:
        return entries::sort::size();
    case AppList::Sort::lastOpened:
        return entries::sort::lastOpened();
    case AppList::Sort::lastUpdated:
        return entries::sort::lastUpdated();
    }
    return entries::sort::name();
}

std::string Kinds::operator()(RemovalKind group) const
{
    switch (group) {
    case RemovalKind::app:
        return entries::kind::app();
    case RemovalKind::settings:
        return entries::kind::settings();
    case RemovalKind::caches:
        return entries::kind::caches();
    case RemovalKind::support:
        return entries::kind::support();
    case RemovalKind::background:
        return entries::kind::background();
    case RemovalKind::plugIns:
        return entries::kind::plugIns();
    case RemovalKind::installer:
        return entries::kind::installer();
    }
    return entries::kind::support();
}

std::string Kinds::count(Count files) const { return counted(files, entries::kind::countOne, entries::kind::count); }

// Tells why a match is left in place. The tests run from the most particular to the most general
// and the first that holds decides, so their order is part of the meaning.
std::string Stays::operator()(const Match& match, Text appName) const
{
    // A receipt is told as an installer record whatever its reason is, and even when it also has a
    // clash.
    if (match.kind == Kind::receipt)
        return entries::stays::installerRecord();
    // A clash comes before the reason: a match that is in a shared group and also has a clash
    // tells of the clash.
    if (match.clash)
        return entries::stays::alsoUsed(*match.clash);
    // For shared groups the reason for the match also explains why it stays, so its sentence is
    // used again, with the names of the apps that share it.
    if (match.reason.is<Reason::SharedGroup>() || match.reason.is<Reason::HarrowlyShared>())
        return reason(match.reason, appName);
    // This text takes the app's name, while the reason text for the same case takes the path of
    // the other copy.
    if (match.reason.is<Reason::AnotherCopy>())
        return entries::stays::anotherCopy(appName);
    return entries::stays::kept();
}

std::string Notes::operator()(const RemovalSummary::Note& warning) const
{
    using Note = RemovalSummary::Note;
    struct Told {
        std::string operator()(const Note::Open& c) const
        {
            // A single app is named, more are only counted: three open apps give `openMany(3)`.
            // The size test also means `front` is not called on an empty list.
            return c.names.size() == 1 ? entries::note::open(c.names.front())
                                       : entries::note::openMany(countOf(c.names.size()));
        }
        std::string operator()(const Note::Password& c) const
        {
            return counted(c.count, entries::note::passwordOne, entries::note::password);
        }
        std::string operator()(const Note::SystemPart& c) const { return entries::note::systemPart(c.appName); }
        std::string operator()(const Note::Restart&) const { return entries::note::restart(); }
    };
    // `Told` must accept each alternative of the note, since `std::visit` does not compile
    // otherwise; a new kind of note therefore needs its overload first.
    return std::visit(Told{}, warning.value);
}

std::string Notes::reduced(Count folders) const
{
    return counted(folders, entries::note::reducedOne, entries::note::reduced);
}

std::string Notes::stillOpen(Names apps) const
{
    const std::string names = isolatedList(apps);
    // Both texts take the joined list; the number of apps only picks the grammar around it. An
    // empty list takes the text for many.
    return apps.size() == 1 ? entries::note::stillOpen(names) : entries::note::stillOpenMany(names);
}

std::string Notes::unread(Names folders) const { return entries::note::unread(listed(folders)); }

std::string Notes::leftOut(Text appName, Protection::Refusal why) const
{
    // The sentence from `refusal` is set inside this one, so a change to a refusal text shows up
    // here too.
    return entries::note::leftOut(appName, refusal(why));
}

std::string Actions::operator()(const RemovalSummary::Button& button) const
{
    using Button = RemovalSummary::Button;
    struct Told {
        // None and Refused read the same: the plain label, with no name and no count. The label
        // alone does not tell the two apart.
        std::string operator()(const Button::None&) const { return entries::action::uninstall(); }
        std::string operator()(const Button::Refused&) const { return entries::action::uninstall(); }
        std::string operator()(const Button::Uninstall& c) const
        {
            return entries::action::uninstallApp(isolated(c.appName));
        }
        std::string operator()(const Button::UninstallMany& c) const
        {
            return counted(c.count, entries::action::uninstallOne, entries::action::uninstallApps);
        }
        std::string operator()(const Button::QuitAndUninstall& c) const
        {
            return entries::action::quitUninstall(isolated(c.appName));
        }
        std::string operator()(const Button::QuitAndUninstallMany& c) const
        {
            // `open` is how many apps must quit and `of` how many are uninstalled. One open of
            // three gives `quitOneUninstallMany(3)`, two open of three give `quitUninstallMany(2,
            // 3)`.
            return c.open == 1 ? entries::action::quitOneUninstallMany(c.of)
                               : entries::action::quitUninstallMany(c.open, c.of);
        }
        std::string operator()(const Button::RemoveLeftovers& c) const
        {
            return counted(c.count, entries::action::removeLeftover, entries::action::removeLeftovers);
        }
        std::string operator()(const Button::Reset& c) const { return entries::action::reset(isolated(c.appName)); }
    };
    return std::visit(Told{}, button.value);
}

std::string Actions::removeExtensions(Count count) const
{
    return counted(count, entries::action::removeExtension, entries::action::removeExtensions);
}

std::string Actions::quitRemoveExtensions(Names browsers, Count count) const
{
    return entries::action::quitRemoveExtensions(isolatedList(browsers), count);
}

// Uses the same entry and the same isolation as the Uninstall button above, so both give one label
// for one app.
std::string Actions::uninstallApp(Text appName) const { return entries::action::uninstallApp(isolated(appName)); }

// Shares its two entries with the RemoveLeftovers button above; keep the two alike, or the same
// count will read in two ways.
std::string Actions::removeLeftovers(Count count) const
{
    return counted(count, entries::action::removeLeftover, entries::action::removeLeftovers);
}

std::string PutBacks::operator()(PutBack::Why why) const
{
    switch (why) {
    case PutBack::Why::occupied:
        return entries::putBack::occupied();
    case PutBack::Why::notInTrash:
        return entries::putBack::notInTrash();
    case PutBack::Why::failed:
        return entries::putBack::failed();
    case PutBack::Why::inFinder:
        return entries::putBack::inFinder();
    case PutBack::Why::outside:
        return entries::putBack::outside();
    case PutBack::Why::alreadyBack:
        return entries::putBack::alreadyBack();
    }
    // An unknown value is told as a failure, so it does not claim that the item is back in its
    // place.
    return entries::putBack::failed();
}

// The choice between one and many is made by `items`, and this entry only surrounds that phrase.
std::string PutBacks::prompt(Count count) const { return entries::putBack::prompt(items(count)); }

std::string AddOnKinds::operator()(AddOn::Kind kind) const
{
    switch (kind) {
    case AddOn::Kind::preferencePane:
        return entries::addon::pane();
    case AddOn::Kind::spotlight:
        return entries::addon::spotlight();
    case AddOn::Kind::quickLook:
        return entries::addon::quickLook();
    case AddOn::Kind::service:
        return entries::addon::service();
    case AddOn::Kind::mailBundle:
        return entries::addon::mail();
    case AddOn::Kind::scriptingAddition:
        return entries::addon::scripting();
    case AddOn::Kind::widget:
        return entries::addon::widget();
    case AddOn::Kind::colorPicker:
        return entries::addon::colorPicker();
    case AddOn::Kind::screenSaver:
        return entries::addon::screenSaver();
    case AddOn::Kind::inputMethod:
        return entries::addon::inputMethod();
    case AddOn::Kind::audioUnit:
        return entries::addon::au();
    case AddOn::Kind::vst:
        return entries::addon::vst();
    case AddOn::Kind::vst3:
        return entries::addon::vst3();
    case AddOn::Kind::clap:
        return entries::addon::clap();
    case AddOn::Kind::coreAudio:
        return entries::addon::hal();
    }
    return entries::addon::pane();
}

// Sums up an update run in up to three sentences, in a fixed order: updated, waiting for the
// store, opened. A count of 0 or less leaves its sentence out.
std::string UpdateRuns::operator()(Count updated, Count waiting, Count opened, std::optional<Text> storeApp) const
{
    std::vector<std::string> sentences;
    if (updated == 1)
        sentences.push_back(entries::updates::done::one());
    else if (updated >= 2)
        sentences.push_back(entries::updates::done::line(updated));
    // The store app's name is used only when exactly one update waits. With two or more it is
    // ignored and the number is told instead.
    if (waiting == 1)
        sentences.push_back(storeApp ? entries::updates::done::storeNamed(*storeApp)
                                     : entries::updates::done::storeOne());
    else if (waiting >= 2)
        sentences.push_back(entries::updates::done::store(waiting));
    if (opened == 1)
        sentences.push_back(entries::updates::done::openedOne());
    else if (opened >= 2)
        sentences.push_back(entries::updates::done::opened(opened));
    // This has to come before `front`, which is undefined on an empty vector; a run in which
    // nothing happened gets its own text.
    if (sentences.empty())
        return entries::updates::done::none();
    // The sentences are joined by one space. Two updated, none waiting and one opened give the
    // line for 2, a space, and the text for one opened.
    std::string joined = sentences.front();
    for (std::size_t i = 1; i < sentences.size(); ++i)
        joined.append(" ").append(sentences[i]);
    return joined;
}

std::string UpdateRuns::figure(Count count) const
{
    return counted(count, entries::updates::done::figureOne, entries::updates::done::figure);
}

} // namespace families

std::string list::count(Count apps) { return counted(apps, entries::list::countOne, entries::list::count); }

std::string menu::sortBy(AppList::Sort order) { return entries::menu::sortBy(Words::sort(order)); }

std::string summary::line(const RemovalSummary& shown)
{
    // Chooses by the number of apps first and the number of ticked files second. Two or more apps
    // are told without names; otherwise the first app's title is used, or an empty name when there
    // is no app.
    const auto& apps = shown.apps();
    const Count files = shown.plan().tickedOutsideApps();
    // A batch has no text of its own for zero files: 0 goes to the general batch text like 2 or
    // more.
    if (apps.size() >= 2)
        return files == 1 ? entries::summary::batchOne() : entries::summary::batch(files);
    // The app's name, set apart: an Arabic name stays at the sentence's start, its count after it.
    const std::string name = apps.empty() ? std::string() : isolated(apps.front().title());
    // For a single app the files decide among three texts: 1 file, none, or a number, so 4 files
    // give `line(name, 4)`.
    if (files == 1)
        return entries::summary::one(name);
    return files == 0 ? entries::summary::alone(name) : entries::summary::line(name, files);
}

std::string summary::reset(Text appName) { return entries::summary::reset(isolated(appName)); }

std::string summary::batchTitle(Count apps, std::int64_t bytes)
{
    return entries::summary::batchTitle(apps, tessary::Formatting::bytes(bytes));
}

// Puts a group's description together from parts worded elsewhere, so the group's name and file
// count read as they do from `Words::kind`. The `Words::` prefix is needed: within this function
// plain `kind` means the function itself.
std::string ax::kind(RemovalKind group, Count files, std::int64_t bytes, tessary::TickState state)
{
    return entries::ax::kind(Words::kind(group), Words::kind.count(files), tessary::Formatting::bytes(bytes),
                             tessary::Copy::tickState(state));
}

std::string ax::summary(Text appName, std::int64_t bytes, Count files)
{
    return entries::ax::summary(isolated(appName), tessary::Formatting::bytes(bytes), files);
}

// The number that stayed decides first, and the names matter only when it is 0. Then one app is
// named, while several, or an empty list, take the general text.
std::string done::stayed(Names apps, Count count)
{
    if (count == 1)
        return entries::done::oneStayed();
    if (count != 0)
        return entries::done::someStayed(count);
    return apps.size() == 1 ? entries::done::nothingLeft(apps.front()) : entries::done::nothingLeftMany();
}

// Words a finished run with the app's name where it can. One app and three other items give
// `app(name, 3)`, and two apps and one other item give `appsOne(2)`.
std::string done::app(const JournalRun& run)
{
    const auto [apps, others] = movedIn(run);
    // Both conditions are needed: one bundle was moved, and the run holds exactly one name.
    // Without the second, `front` could be the wrong name or be missing.
    if (apps == 1 && run.appNames.size() == 1) {
        const std::string_view name = run.appNames.front();
        if (others == 0)
            return entries::done::appAlone(name);
        return others == 1 ? entries::done::appOne(name) : entries::done::app(name, others);
    }
    // Several apps with nothing beside them also come here and pass 0 to `appsFiles`.
    if (apps >= 2)
        return others == 1 ? entries::done::appsOne(apps) : entries::done::appsFiles(apps, others);
    // What remains is a run without an app, or with one app but not exactly one name. `done::apps`
    // uses no name, so it can word both.
    return done::apps(run);
}

// Words a run by numbers alone. The phrase for the other items is made first and set into the
// sentence, so two apps and three items give `apps(2, ...)` around the phrase for 3.
std::string done::apps(const JournalRun& run)
{
    const auto [apps, others] = movedIn(run);
    const std::string moved = Words::items(others);
    // With no app moved, the items are the whole story: one has its own text, and any other
    // number, 0 included, uses the phrase.
    if (apps == 0)
        return others == 1 ? entries::done::oneFile() : entries::done::files(moved);
    return apps == 1 ? entries::done::oneApp(moved) : entries::done::apps(apps, moved);
}

std::string done::back(Count count) { return counted(count, entries::done::oneBack, entries::done::back); }

std::string result::putBackDone(Count count) { return entries::result::putBackDone(Words::items(count)); }

std::string result::backAlready(Count count)
{
    return counted(count, entries::result::backAlreadyOne, entries::result::backAlready);
}

std::string line::runs(Count count) { return counted(count, entries::line::runOne, entries::line::runs); }

std::string busy::moving(Count count) { return counted(count, entries::busy::movingOne, entries::busy::moving); }

std::string busy::quitting(Names apps) { return entries::busy::quitting(isolatedList(apps)); }

std::string busy::uninstalling(Names apps)
{
    // One app is named and set apart. Every other length is told as a number, so an empty list
    // gives the text for many with 0.
    return apps.size() == 1 ? entries::busy::uninstalling(isolated(apps.front()))
                            : entries::busy::uninstallingMany(countOf(apps.size()));
}

std::string quit::moving(Count count) { return entries::quit::moving(Words::items(count)); }

std::string reset::confirmLine(Count count, std::int64_t bytes)
{
    return entries::reset::confirmLine(Words::items(count), tessary::Formatting::bytes(bytes));
}

// The items and the apps are counted apart: five items left by one app take the text for one app,
// and five left by two apps take the general text with 2.
std::string sure::title(Count itemCount, Count apps)
{
    const std::string found = Words::items(itemCount);
    // Installer files alone were left by no app that is known to be gone.
    if (apps == 0)
        return entries::sure::titleInstallers(found);
    return apps == 1 ? entries::sure::titleOneApp(found) : entries::sure::title(found, apps);
}

std::string sure::line(std::int64_t bytes) { return entries::sure::line(tessary::Formatting::bytes(bytes)); }

std::string sure::app(Text appName, Count itemCount)
{
    return entries::sure::app(isolated(appName), Words::items(itemCount));
}

std::string ext::profiles(Count count, Text browser)
{
    // `counted` cannot be used, because both texts also need the browser's name.
    return count == 1 ? entries::ext::oneProfile(browser) : entries::ext::profiles(count, browser);
}

std::string ext::syncNote(Browser browser)
{
    // The entry has three places for the browser's name; one lookup fills them all, so they agree.
    const std::string_view name = displayName(browser);
    return entries::ext::syncNote(name, name, name);
}

std::string webapp::line(Text browser, std::optional<Text> site)
{
    const std::string name = isolated(browser);
    // The site is optional and decides which entry is used. Only the browser's name is set apart
    // here; the site goes in as given.
    return site ? entries::webapp::lineSite(name, *site) : entries::webapp::line(name);
}

std::string webapp::dataNote(Text browser) { return entries::webapp::dataNote(browser, browser); }

// Puts the wording from `Words::source` into the note, so the launcher is called the same in both.
std::string games::launcherNote(AppSource from) { return entries::games::launcherNote(Words::source(from)); }

std::string updates::found(Count count) { return counted(count, entries::updates::foundOne, entries::updates::found); }

std::string updates::foundHint(Count count)
{
    return counted(count, entries::updates::foundHintOne, entries::updates::foundHint);
}

std::string updates::selfUpdating(Count count)
{
    return counted(count, entries::updates::selfUpdatingOne, entries::updates::selfUpdating);
}

std::string updates::noAnswer(Count count)
{
    return counted(count, entries::updates::noAnswerOne, entries::updates::noAnswer);
}

std::string updates::brewStays(Count count)
{
    return counted(count, entries::updates::brewStaysOne, entries::updates::brewStays);
}

std::string updates::putBack(Count count)
{
    return counted(count, entries::updates::putBackOne, entries::updates::putBack);
}

std::string updates::barLine(Count count, std::int64_t bytes)
{
    // A size of 0 or below is left out and the count stands alone, so the line does not state an
    // empty size.
    if (bytes < 1)
        return list::count(count);
    return entries::updates::barLine(list::count(count), tessary::Formatting::bytes(bytes));
}

// Labels the update button from how many updates are chosen, whether a macOS update is at hand,
// and which apps must quit first. `macOS` is read only when the count is 0, and `open` only when
// it is not.
std::string updates::button(Count count, bool macOS, Names open)
{
    if (count == 0)
        return macOS ? entries::updates::button::macOS() : updates::update();
    // With nothing to quit, the label depends on the count alone.
    if (open.empty())
        return counted(count, entries::updates::button::one, entries::updates::button::many);
    // One app to quit is named. With one update that is the whole label; with three it is
    // `quitOneOf(name, 3)`.
    if (open.size() == 1)
        return count == 1 ? entries::updates::button::quitOne(isolated(open.front()))
                          : entries::updates::button::quitOneOf(isolated(open.front()), count);
    // Two or more open apps are only counted, so two open among five updates give `quitMany(2,
    // 5)`.
    return entries::updates::button::quitMany(countOf(open.size()), count);
}

// The app's name appears only in the App Store and open-app texts; the other two are the same for
// each app.
std::string updates::note(UpdateFinding::Note note, Text appName)
{
    switch (note) {
    case UpdateFinding::Note::appStore:
        return entries::updates::note::appStore(appName);
    case UpdateFinding::Note::openApp:
        return entries::updates::note::openApp(appName);
    case UpdateFinding::Note::terminal:
        return entries::updates::note::brewTerminal();
    case UpdateFinding::Note::softwareUpdate:
        return entries::updates::note::macOS();
    }
    // A value outside the enumerators advises opening the app itself, as the openApp case does.
    return entries::updates::note::openApp(appName);
}

std::string updates::fail(const UpdateFailure& failure, Text appName)
{
    namespace fail = entries::updates::fail;
    using namespace UpdateFailures;
    // The lambda is built once for each alternative, and `if constexpr` drops the branches that do
    // not fit. That is why `payload.missing` and `payload.line` can be read although only some
    // types have them.
    return std::visit(
        [&](const auto& payload) -> std::string {
            using T = std::decay_t<decltype(payload)>;
            // The chain has no closing else, so an alternative added to UpdateFailure needs a
            // branch of its own here to have a text.
            if constexpr (std::is_same_v<T, Download>)
                return fail::download();
            else if constexpr (std::is_same_v<T, Space>)
                return fail::space(tessary::Formatting::bytes(payload.missing));
            else if constexpr (std::is_same_v<T, Signature>)
                return fail::signature(appName, appName);
            else if constexpr (std::is_same_v<T, Gatekeeper>)
                return fail::gatekeeper(appName);
            else if constexpr (std::is_same_v<T, Older>)
                return fail::older();
            else if constexpr (std::is_same_v<T, Unpack>)
                return fail::unpack(appName);
            else if constexpr (std::is_same_v<T, WrongApp>)
                return fail::wrongApp(appName);
            else if constexpr (std::is_same_v<T, StillOpen>)
                return fail::stillOpen(appName);
            else if constexpr (std::is_same_v<T, Blocked>)
                return fail::blocked();
            else if constexpr (std::is_same_v<T, Move>)
                return fail::move(appName);
            else if constexpr (std::is_same_v<T, Brew>)
                return payload.line.empty() ? fail::brewQuiet(appName) : fail::brew(appName, payload.line);
            else if constexpr (std::is_same_v<T, Timeout>)
                return fail::timeout();
            else if constexpr (std::is_same_v<T, Terminal>)
                return entries::updates::note::brewTerminal();
            else if constexpr (std::is_same_v<T, NotOpened>) {
                // What failed to open depends on where the update was to happen: the store, the
                // system's settings or the app. The open-app and Terminal notes share the text
                // about the app.
                switch (payload.note) {
                case UpdateFinding::Note::appStore:
                    return fail::storeClosed();
                case UpdateFinding::Note::softwareUpdate:
                    return fail::settingsClosed();
                case UpdateFinding::Note::openApp:
                case UpdateFinding::Note::terminal:
                    break;
                }
                return fail::appClosed(appName);
            }
        },
        failure);
}

// Words one step of an app's update. Downloading brings its percentage and Updated its version; a
// failed step is handed to `updates::fail`, so a failure reads the same in both places.
std::string updates::step(const UpdateStep& step, Text appName)
{
    namespace words = entries::updates::step;
    using namespace UpdateSteps;
    return std::visit(
        [&](const auto& payload) -> std::string {
            using T = std::decay_t<decltype(payload)>;
            // Unlike the chain in `fail`, this one ends in a general else, which reads as stopped.
            // A step type added later would compile and show that text until it gets its own
            // branch.
            if constexpr (std::is_same_v<T, Waiting>)
                return words::waiting();
            else if constexpr (std::is_same_v<T, Downloading>)
                return words::downloading(payload.percent);
            else if constexpr (std::is_same_v<T, Checking>)
                return words::checking();
            else if constexpr (std::is_same_v<T, Installing>)
                return words::installing();
            else if constexpr (std::is_same_v<T, Updated>)
                return words::done(payload.version);
            else if constexpr (std::is_same_v<T, Opened>) {
                // Opened steps split the way the not-opened failures do: the store, the settings,
                // and the app for the two remaining notes.
                switch (payload.note) {
                case UpdateFinding::Note::appStore:
                    return words::openedStore();
                case UpdateFinding::Note::softwareUpdate:
                    return words::openedSettings();
                case UpdateFinding::Note::openApp:
                case UpdateFinding::Note::terminal:
                    break;
                }
                return words::openedApp(appName);
            } else if constexpr (std::is_same_v<T, Failed>)
                return fail(payload.failure, appName);
            else
                return words::stopped();
        },
        step);
}

} // namespace uninstall::Words
