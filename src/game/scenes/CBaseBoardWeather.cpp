/*
 * Switches the board between weather and quiet periods of varied length. ReadWeather loads
 * emitters and pictures as hidden objects that the board draws itself, and lists them in
 * weatherObjects. UpdateWeather counts the current period down and, at its end, gives the objects
 * staggered delays for showing or hiding. DrawWeather lays the darkness down first and the objects
 * over it. Emitters have to precede pictures in the list, which is why the effect is loaded before
 * the after-weather objects.
 */
#include <algorithm>
#include <memory>

#include "framework/app/UpdateStep.h"
#include "framework/core/LarkFormat.h"
#include "framework/core/LarkPaths.h"
#include "game/app/CGameApp.h"
#include "game/app/profile/GameRandom.h"
#include "game/app/text/GameTextUtils.h"
#include "game/app/xml/CXmlAttribute.h"
#include "game/app/xml/CXmlNode.h"
#include "game/app/xml/GameXmlFile.h"
#include "game/scenes/CAnimation.h"
#include "game/scenes/CBaseBoard.h"
#include "game/scenes/CDrawableObject.h"
#include "game/scenes/CScreenFader.h"
#include "platform/particles/ParticleEmitter.h"

// The board's weather: a cycle of active periods, in which the weather emitters run one after
// the other, its sound fades in and the scene darkens, and quiet periods, which begin with the
// after-weather pictures playing once.
namespace Lark {

using platform::particles::EmitterState;

namespace {

// Darkness per second while active (up to the ceiling) and while quiet.
constexpr float kDarkeningSpeed = 0.05f;
constexpr float kLighteningSpeed = 0.1f;
// A share of full opacity, reached after 3 seconds of darkening and gone after 1.5 seconds of
// lightening.
constexpr float kMaxDarkness = 0.15f;
// Weather objects start and stop this many seconds apart.
constexpr float kStagger = 2.5f;
// Added to the stagger: the first emitter shows after 2.3 seconds, the second after 4.8.
constexpr float kEmitterShowDelay = 2.3f;
constexpr float kAfterWeatherDelay = 2.0f;
constexpr float kSoundFadeInDelay = 2.5f;
constexpr float kSoundFadeInSpeed = 0.1f;
constexpr float kSoundFadeOutSpeed = 0.3f;
// Weather emitters wait just above the top centre of the screen.
constexpr float kEmitterTop = -50.0f;
constexpr float kBaseBoardWeatherOpaque = 255.0f;
constexpr const char* kWeatherSoundFolder = "sounds/weather/";

// 0.9 to 1.1 times the mean length: two periods are never quite alike.
float RandomPeriod(float meanLength) {
    return (GameRandomFloat(0.2f) + 0.9f) * meanLength;
}

// Leaves the value alone when the attribute is missing, so the member keeps what it held before.
bool ReadFloat(const CXmlNode& element, const char* name, float& value) {
    const CXmlAttribute* const attribute = element.FindAttribute(name);
    if (attribute == nullptr) {
        return false;
    }
    value = ReadDecimalFloat(attribute->value);
    return true;
}

}  // namespace

void CBaseBoard::ReadWeather(const CXmlNode& element) {
    ReadFloat(element, "enabled_time", enabledTime);
    ReadFloat(element, "disabled_time", disabledTime);
    ReadFloat(element, "work_on_start_level_prob", startProbability);
    if (const CXmlAttribute* const dark = element.FindAttribute("need_dark_color")) {
        needDarkColor = ReadDecimalInt(dark->value) != 0;
    }
    if (const CXmlAttribute* const name = element.FindAttribute("name")) {
        LoadWeatherEffect(name->value);
    }
    if (const CXmlAttribute* const after = element.FindAttribute("after_weather_effect")) {
        LoadWeatherObjects(after->value);
    }
    // Drawn only after both mean lengths have been read; earlier they would rest on the old
    // values.
    inactiveTimeLeft = RandomPeriod(disabledTime);
    activeTimeLeft = RandomPeriod(enabledTime);
}

void CBaseBoard::LoadWeatherEffect(const std::string& name) {
    weatherName = name;
    weatherSound = kWeatherSoundFolder + name;
    // An empty path marks weather without sound, and UpdateWeather tests for it before each fade.
    if (!PathExists(weatherSound + ".ogg")) {
        weatherSound.clear();
    }
    if (gGameApp == nullptr) {
        return;
    }
    const float top = static_cast<float>(gGameApp->GetWidth()) * 0.5f;
    // Numbers run from 1 up to the first gap: with weather_rain_1, weather_rain_2 and
    // weather_rain_4 present, only the first two are used.
    for (int32_t number = 1;; ++number) {
        const std::string emitterName = Format("weather_%s_%i", name, number);
        // The probe only tells whether the emitter exists; the object takes it again by name.
        platform::particles::ParticleEmitter* const probe = gGameApp->GetEmitter(emitterName);
        if (probe == nullptr) {
            break;
        }
        gGameApp->ReleaseEmitter(probe);
        auto object = std::make_unique<CDrawableObject>(emitterName + ".emt", nullptr);
        object->SetDrawnByOwner(true);
        object->SetPosition(top, kEmitterTop);
        // A weather emitter never glows under the mouse.
        object->overImage = CImageInfo();
        object->hoverGlow = 0;
        object->SetEmitterStopsAtOnce(false);
        // The object starts hidden and its emitter stopped, so nothing shows until UpdateWeather
        // restarts it.
        object->HideAfter(0);
        if (object->emitter != nullptr) {
            object->emitter->setState(EmitterState::Stopped);
        }
        // AddObject receives the plain pointer, so the unique_ptr gives it up first. The entry in
        // weatherObjects is a second pointer to the same object, dropped by
        // ForgetEmitterAndWeatherObject.
        CDrawableObject* const added = object.release();
        AddObject(added);
        weatherObjects.push_back(added);
    }
}

// Elements with another name are skipped. Objects are added hidden and wait for the end of a
// weather period.
void CBaseBoard::LoadWeatherObjects(const std::string& path) {
    const std::unique_ptr<CXmlNode> root = LoadXmlFile(path);
    if (root == nullptr) {
        return;
    }
    for (int32_t index = 0; index < root->GetChildCount(); ++index) {
        const CXmlNode* const element = root->GetChild(index);
        if (element->name != "Object") {
            continue;
        }
        auto object = std::make_unique<CDrawableObject>(std::string(), nullptr);
        object->ReadXml(*element);
        CDrawableObject* const added = object.release();
        AddObject(added);
        added->SetDrawnByOwner(true);
        added->HideAfter(0);
        weatherObjects.push_back(added);
    }
}

void CBaseBoard::UpdateWeather() {
    // Without weather objects neither the periods nor the darkness move, and the weather sound
    // never starts.
    if (weatherObjects.empty()) {
        return;
    }
    const size_t count = weatherObjects.size();
    if (weatherActive) {
        if (needDarkColor) {
            darkness = std::min(darkness + kDarkeningSpeed * kUpdateSeconds, kMaxDarkness);
        }
        activeTimeLeft -= kUpdateSeconds;
        if (activeTimeLeft > 0) {
            return;
        }
        weatherActive = false;
        // The quiet period starts counting now, while the emitters are still stopping one by one.
        inactiveTimeLeft = RandomPeriod(disabledTime);
        // The emitters stop one after the other, the first last; the after-weather pictures
        // appear once the last has stopped and go when their animation ends.
        size_t lastEmitter = 0;
        for (size_t index = 0; index < count; ++index) {
            CDrawableObject* const object = weatherObjects[index];
            // Having an emitter is what tells weather from after-weather pictures here.
            if (object->emitter != nullptr) {
                // With four objects in the list, the first hides after 10 seconds, the second
                // after 7.5 and the third after 5.
                object->HideAfter(static_cast<float>(count - index) * kStagger);
                lastEmitter = index;
                continue;
            }
            object->Show();
            object->SetAlpha(kBaseBoardWeatherOpaque);
            object->SetShowDelay(static_cast<float>(lastEmitter) * kStagger + kAfterWeatherDelay);
            object->HideWhenAnimationEnds();
            if (CAnimation* const animation = object->GetAnimation()) {
                // Played once from its first frame each time; a looped animation would not reach
                // the end that hides the object.
                animation->SetLooped(false);
                animation->SetFrame(0);
            }
        }
        if (!weatherSound.empty()) {
            // The wait equals the longest hiding delay above: four objects give 10 seconds, so the
            // sound fades once the last emitter is told to go.
            FadeSoundsByPath(weatherSound, true, static_cast<float>(count) * kStagger, kSoundFadeOutSpeed);
        }
        return;
    }
    // Runs in each quiet update and stops at 0; it needs no test of needDarkColor, since without
    // that the darkness never rises here.
    darkness = std::max(darkness - kLighteningSpeed * kUpdateSeconds, 0.0f);
    inactiveTimeLeft -= kUpdateSeconds;
    if (inactiveTimeLeft > 0) {
        return;
    }
    weatherActive = true;
    activeTimeLeft = RandomPeriod(enabledTime);
    for (size_t index = 0; index < count; ++index) {
        CDrawableObject* const object = weatherObjects[index];
        // Pictures stay out of the active period; they are shown when it ends.
        if (object->emitter == nullptr) {
            continue;
        }
        // The emitter was stopped at loading or hidden after the last period, so it is started
        // afresh before it shows.
        object->emitter->restart();
        object->Show();
        object->SetAlpha(kBaseBoardWeatherOpaque);
        object->SetShowDelay(static_cast<float>(index) * kStagger + kEmitterShowDelay);
    }
    if (!weatherSound.empty()) {
        // AddSound makes it loop, so it lasts until the FadeSoundsByPath call at the end of the
        // period.
        AddSound(weatherSound, true, kSoundFadeInDelay, kSoundFadeInSpeed);
    }
}

void CBaseBoard::DrawWeather(Graphics* g) {
    // At most 0.15 * 255, about 38. Drawn before the weather objects, so it does not darken them.
    if (darkness != 0) {
        CScreenFader::Get().DrawWithAlpha(g, darkness * kBaseBoardWeatherOpaque);
    }
    for (CDrawableObject* const object : weatherObjects) {
        object->DrawDirect(g, this);
    }
}

}  // namespace Lark
