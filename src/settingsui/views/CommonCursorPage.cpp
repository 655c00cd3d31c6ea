/*
 * Builds the cards for the application cursor and writes their changes into the settings record.
 * One routine serves three cursors, because a CursorGroup names the record's fields through member
 * pointers. Handlers store the new value first and then call ReportCursor, so the callback finds
 * the record up to date. Choosing an icon is a coroutine that outlives the click: it opens the
 * picker, waits for its end and looks at the panel and the record again before it stores anything.
 */
#include "settingsui/views/CommonCursorPage.h"

#include "core/AppConfig.h"
#include "core/NumberRounding.h"
#include "core/dialogs/DialogEndAwaiter.h"
#include "core/icons/CursorIconCatalog.h"
#include "core/listeners/ISettingsUpdatedCallback.h"
#include "settingsui/cards/CursorAccentSettingCard.h"
#include "settingsui/cards/CursorIconSettingCard.h"
#include "settingsui/cards/ScaleSettingCard.h"
#include "settingsui/cards/ToggleSettingCard.h"
#include "settingsui/popups/CursorIconPickerWindow.h"
#include "settingsui/views/CommonPageSupport.h"
#include "settingsui/views/SettingsControl.h"

#include <QLabel>
#include <QLoggingCategory>

#include <exception>

namespace qzo {

Q_LOGGING_CATEGORY(lcCursorPage, "qzo.settings.cursor")

namespace {

constexpr auto Text = CommonPageSupport::Text;

const QString PaletteIcon = QStringLiteral("fa-solid fa-palette");

// Call it after the record has been written. A panel without a callback is allowed; the change is
// then stored without a report.
void ReportCursor(SettingsControl* panel)
{
    if (panel->Callback())
        panel->Callback()->UpdatedCursor();
}

// Used for the stored icon as well as for a newly chosen one, so cards, picker and record work
// with the same form of the name.
QString NormalizedIcon(SettingsControl* panel, const QString& icon)
{
    return panel->Services().IconsOrShared().NormalizeIcon(icon);
}

} // namespace

// The entries are member pointers, not values: settings.*group.Scale with this group reads or
// writes settings.StandardCursorScale. A group therefore holds no state and can be copied freely
// into handlers and the coroutine.
const CommonCursorPage::CursorGroup CommonCursorPage::StandardCursor{
    "StandardCursor", &AppConfig::StandardCursorIcon, &AppConfig::StandardCursorAccentColor,
    &AppConfig::StandardCursorScale, &AppConfig::StandardCursorFrameEnabled, false};
const CommonCursorPage::CursorGroup CommonCursorPage::LinkCursor{
    "LinkCursor", &AppConfig::LinkCursorIcon, &AppConfig::LinkCursorAccentColor, &AppConfig::LinkCursorScale,
    &AppConfig::LinkCursorFrameEnabled, false};
// The closing true gives the scale card's icon the global accent; the other two groups use their
// own accent there.
const CommonCursorPage::CursorGroup CommonCursorPage::SelectionCursor{
    "CursorSelection", &AppConfig::CursorIndicatorIcon, &AppConfig::CursorIndicatorAccentColor,
    &AppConfig::CursorIndicatorScale, &AppConfig::CursorIndicatorFrameEnabled, true};

void CommonCursorPage::Build()
{
    if (!m_panel.Settings())
        return;
    CommonPageSupport::AddSubPageHeaders(m_panel, "Cursor", "CursorGeneral");
    BuildGeneralCursorSettings();
    // With the switch off, the three groups are left out. They come back through the rebuild that
    // the switch's ToggleChanged handler starts.
    if (!m_panel.Settings()->UseApplicationCursor)
        return;
    for (const CursorGroup* group : {&StandardCursor, &LinkCursor, &SelectionCursor})
        BuildCursorGroup(*group);
}

void CommonCursorPage::BuildGeneralCursorSettings()
{
    SettingsControl* panel = &m_panel;
    const QString on = Text("SettingsEnabled");
    const QString off = Text("SettingsDisabled");
    const QString title = Text("CursorUseApplicationCursor");
    auto* card = new ToggleSettingCard();
    card->Setup(title, QStringLiteral("fa-solid fa-arrow-pointer"), false, panel->Settings()->UseApplicationCursor, on,
                off, title);
    QObject::connect(card, &ToggleSettingCard::ToggleChanged, card,
                     [panel, on, off](ToggleSettingCard* sender, bool value) {
                         panel->Settings()->UseApplicationCursor = value;
                         sender->UpdateToggleText(on, off);
                         ReportCursor(panel);
                         // Comes last, since Build reads the value stored above to decide whether
                         // the groups follow the switch.
                         panel->UpdateActiveSection(SettingsSectionKind::Common, false, false);
                     });
    QObject::connect(card, &ToggleSettingCard::CardClicked, card, [panel, on, off](ToggleSettingCard* sender) {
        AppConfig& settings = *panel->Settings();
        // Flips the value of the record, not that of the card, and then hands the result to the
        // card, so the card follows the record.
        settings.UseApplicationCursor = !settings.UseApplicationCursor;
        sender->SetToggleState(settings.UseApplicationCursor, on, off);
    });
    panel->AddContent(panel->ApplyCursorState(card));
}

void CommonCursorPage::BuildCursorGroup(const CursorGroup& group)
{
    SettingsControl* panel = &m_panel;
    AppConfig& settings = *panel->Settings();
    panel->AddContent(panel->CreateHeaderTextBlock(Text(group.HeaderKey), QStringLiteral("GroupHeader"), true));

    auto* accentCard = new CursorAccentSettingCard();
    accentCard->SetCommonDialogs(panel->Services().DialogsOrShared());
    const QString accentTitle = Text("CursorAccent");
    accentCard->Setup(accentTitle, accentTitle, PaletteIcon, settings.*group.Accent, settings.GlobalAccentColor);

    auto* scaleCard = new ScaleSettingCard();
    const QString scaleTitle = Text("CursorScale");
    // Chosen once for this build: LinkCursor gives its own LinkCursorAccentColor, SelectionCursor
    // gives GlobalAccentColor.
    const Color scaleIconColor = group.ScaleIconInGlobalAccent ? settings.GlobalAccentColor : settings.*group.Accent;
    scaleCard->Setup(scaleTitle, settings.*group.Scale, scaleTitle, 0.5, 3.0, QStringLiteral("fa-solid fa-ruler-combined"),
                     scaleIconColor, QStringLiteral("x"), 1);
    panel->ApplySliderDragScrollSuppression(scaleCard);

    const QString on = Text("SettingsEnabled");
    const QString off = Text("SettingsDisabled");
    const QString frameTitle = Text("CursorFrame");
    auto* frameCard = new ToggleSettingCard();
    frameCard->Setup(frameTitle, QStringLiteral("fa-solid fa-square"), false, settings.*group.Frame, on, off, frameTitle);

    auto* iconCard = new CursorIconSettingCard();
    iconCard->Setup(Text("CursorIcon"), NormalizedIcon(panel, settings.*group.Icon), settings.*group.Accent,
                    Text("CursorChoose"));

    // The icon card is used by another card's handler and by the coroutine, and neither keeps it
    // alive. The guard turns null when the card is destroyed, and both test it before use.
    QPointer<CursorIconSettingCard> iconGuard(iconCard);
    // The handlers copy the group, because they run long after the reference parameter of this
    // method has ended. The icon card is drawn in the group's accent, so a new accent has to reach
    // it too, together with the icon the record holds at that moment.
    QObject::connect(accentCard, &CursorAccentSettingCard::AccentColorChanged, accentCard,
                     [panel, group, iconGuard](CursorAccentSettingCard* sender, Color color) {
                         AppConfig& record = *panel->Settings();
                         record.*group.Accent = color;
                         sender->UpdatePreview(PaletteIcon, color, record.GlobalAccentColor);
                         ReportCursor(panel);
                         if (iconGuard)
                             iconGuard->Setup(Text("CursorIcon"), NormalizedIcon(panel, record.*group.Icon), color,
                                              Text("CursorChoose"));
                     });
    QObject::connect(scaleCard, &ScaleSettingCard::ScaleChanged, scaleCard, [panel, group](ScaleSettingCard*, double value) {
        // Keeps one decimal, so a slider value of 1.2634 is stored as 1.3.
        panel->Settings()->*group.Scale = NumberRounding::RoundHalfToEven(value, 1);
        ReportCursor(panel);
    });
    QObject::connect(frameCard, &ToggleSettingCard::ToggleChanged, frameCard,
                     [panel, group, on, off](ToggleSettingCard* sender, bool value) {
                         panel->Settings()->*group.Frame = value;
                         sender->UpdateToggleText(on, off);
                         ReportCursor(panel);
                     });
    QObject::connect(frameCard, &ToggleSettingCard::CardClicked, frameCard, [panel, group, on, off](ToggleSettingCard* sender) {
        AppConfig& record = *panel->Settings();
        record.*group.Frame = !(record.*group.Frame);
        sender->SetToggleState(record.*group.Frame, on, off);
    });
    QObject::connect(iconCard, &CursorIconSettingCard::CardClicked, iconCard, [panel, group, iconGuard] {
        // Runs on by itself; the click does not wait for the picker.
        [](QCoro::Task<> task) -> QCoro::Task<> {
            // The task is a parameter and not a capture: parameters live in the coroutine frame,
            // while captures would die with this temporary lambda at the first suspension. Nobody
            // awaits the outer task, so an exception has to be caught and logged here.
            try {
                co_await std::move(task);
            } catch (const std::exception& error) {
                qCWarning(lcCursorPage) << "the cursor-icon picker failed:" << error.what();
            }
        }(ChooseCursorIconAsync(panel, group, iconGuard));
    });

    // The list type is written out because the cards have different classes and the element type
    // could not be deduced. The order here is the order on the page.
    for (QWidget* card : std::initializer_list<QWidget*>{accentCard, scaleCard, frameCard, iconCard})
        panel->AddContent(panel->ApplyCursorState(card));
}

// Static and with its arguments by value, since the page object, the panel and the card may all be
// gone when it resumes after the picker.
QCoro::Task<> CommonCursorPage::ChooseCursorIconAsync(QPointer<SettingsControl> panel, CursorGroup group,
                                                      QPointer<CursorIconSettingCard> iconCard)
{
    if (!panel || !panel->Settings())
        co_return;
    QWidget* top = panel->window();
    // For a widget without a parent window, window() returns the widget itself. The panel is not
    // accepted as its own main window, so this stays null in that case.
    QPointer<QWidget> window = top && top->isWindow() && top != panel.data() ? top : nullptr;
    // The panel's owner window goes first, the surrounding window is the fallback. Without either,
    // no picker opens.
    QPointer<QWidget> owner = panel->OwnerWindow() ? panel->OwnerWindow() : window.data();
    if (!owner)
        co_return;
    // Valid for the part before the wait; after it the record is fetched anew.
    AppConfig& settings = *panel->Settings();
    QPointer<CursorIconPickerWindow> picker = new CursorIconPickerWindow(
        NormalizedIcon(panel, settings.*group.Icon), settings.*group.Accent, settings.*group.Scale,
        settings.*group.Frame, &settings, panel->Callback(), &panel->Services().IconsOrShared(),
        window ? window.data() : owner.data());
    // The picker must survive its closing, because Result is read afterwards. It is deleted by
    // hand below.
    picker->setAttribute(Qt::WA_DeleteOnClose, false);
    picker->AlignWithOwnerWindow(owner);
    picker->setWindowFlag(Qt::WindowStaysOnTopHint, true);
    panel->SetOpenPickerWindow(picker);
    picker->ApplySettingsAppearance();
    picker->open();
    // Ends once, also when the picker finishes twice or goes unfinished (then nothing is chosen).
    co_await DialogEndAwaiter(picker.data());
    // A picker destroyed during the wait, for example along with its parent, counts as no choice.
    const std::optional<QString> result = picker ? picker->Result() : std::nullopt;
    if (picker)
        picker->deleteLater();
    // deleteLater waits for the event loop, so the pointer can still be compared here. The entry
    // is cleared just when it still names this picker; one registered in the meantime stays.
    if (panel && panel->OpenPickerWindow() == picker.data())
        panel->SetOpenPickerWindow(nullptr);
    // Stands before the return below, so it also runs when nothing was chosen.
    SettingsControl::RestoreMainOwnerAfterDialog(window, owner);
    // The panel or its record may have gone during the wait. No result, or one of blanks alone,
    // leaves the stored icon as it was.
    if (!panel || !panel->Settings() || !result || result->trimmed().isEmpty())
        co_return;
    AppConfig& record = *panel->Settings();
    record.*group.Icon = NormalizedIcon(panel, *result);
    if (iconCard)
        iconCard->UpdatePreview(record.*group.Icon, record.*group.Accent);
    ReportCursor(panel);
}

} // namespace qzo
