#include "platform/sdl/mixer.hpp"

#include <algorithm>
#include <cmath>

namespace zarvo::platform {
namespace {

constexpr float kRampStep = 1.0f / static_cast<float>(kFadeFrames);
// Two sounds that meet (a cut-in, the result's sound over the music) may add up past full
// scale; the mix is held under -1.1 dBFS instead, recovering over about 50 ms.
constexpr float kCeiling = 0.88f * 32767.0f;
constexpr float kLimiterRelease = 1.0f / (0.05f * kMixRateHz);
// The music steps back quickly and comes back unhurried once the effect has ended.
constexpr float kDuckStep = (1 - kDuckGain) / static_cast<float>(kDuckFrames);
constexpr float kUnduckStep = (1 - kDuckGain) / (0.25f * kMixRateHz);
constexpr float kTrackGainStep = 1.0f / kMixRateHz;

float Toward(float value, float target, float step = kRampStep) {
    if (value < target) return std::min(target, value + step);
    return std::max(target, value - step);
}

}  // namespace

float LevelGain(int percent) {
    const float p = static_cast<float>(std::clamp(percent, 0, 100)) / 100.0f;
    // Level 50 gives a gain of 0.25.
    return p * p;
}

Mixer::Voice* Mixer::Current(Role role) {
    for (Voice& v : voices_) {
        if (v.role == role && v.current && !v.finished) return &v;
    }
    return nullptr;
}

const Mixer::Voice* Mixer::Current(Role role) const {
    return const_cast<Mixer*>(this)->Current(role);
}

void Mixer::FadeOutCurrent(Role role, AtSilence then) {
    Voice* v = Current(role);
    if (v == nullptr) return;
    // Clearing current at once makes room for a successor while this voice is still fading. A
    // paused voice stays current so that ResumeMusic can find it.
    if (then == AtSilence::Drop) v->current = false;
    if (v->held) {
        // Already silent: nothing to fade.
        if (then == AtSilence::Drop) v->finished = true;
        return;
    }
    v->target = 0;
    v->atSilence = then;
}

Mixer::Voice& Mixer::FreeVoice() {
    ReleaseFinished();
    for (Voice& v : voices_) {
        if (v.role == Role::None) return v;
    }
    // All busy with fades: the quietest fading voice gives way.
    Voice* quietest = nullptr;
    for (Voice& v : voices_) {
        // Current voices are passed over, so the playing music is not sacrificed for an effect.
        // The voice taken is cut off where it stands.
        if (!v.current && (quietest == nullptr || v.gain < quietest->gain)) quietest = &v;
    }
    if (quietest == nullptr) quietest = &voices_[0];
    *quietest = Voice{};
    return *quietest;
}

void Mixer::StartMusic(std::shared_ptr<const PcmTrack> track) {
    FadeOutCurrent(Role::Music, AtSilence::Drop);
    Voice& v = FreeVoice();
    v.trackGain = track->gain.load(std::memory_order_relaxed);
    v.track = std::move(track);
    v.role = Role::Music;
    v.current = true;
    silentFrames_ = 0;
}

void Mixer::PauseMusic() {
    ReleaseFinished();
    FadeOutCurrent(Role::Music, AtSilence::Hold);
}

void Mixer::ResumeMusic() {
    ReleaseFinished();
    Voice* v = Current(Role::Music);
    if (v == nullptr) return;
    // A piece whose fade had not finished rises again from the gain it had reached, so a quick
    // pause and resume makes no jump.
    if (v->held) {
        v->held = false;
        v->gain = 0;
    }
    v->target = 1;
    v->atSilence = AtSilence::Continue;
    silentFrames_ = 0;
}

void Mixer::StopMusic() {
    ReleaseFinished();
    FadeOutCurrent(Role::Music, AtSilence::Drop);
}

std::size_t Mixer::MusicFrame() const {
    const Voice* v = Current(Role::Music);
    return v != nullptr ? v->frame : 0;
}

bool Mixer::MusicPaused() const {
    const Voice* v = Current(Role::Music);
    // True from the moment PauseMusic is called, while the fade can still be heard.
    return v != nullptr && (v->held || v->atSilence == AtSilence::Hold);
}

void Mixer::StartEffect(std::shared_ptr<const PcmTrack> track, bool loop) {
    const Voice* before = Current(Role::Effect);
    const bool overEffect = before != nullptr && before->Sounding();
    FadeOutCurrent(Role::Effect, AtSilence::Drop);
    // Muted, the device may be closed and nothing moves on: a sound played once would be heard
    // late, when the level comes back. A loop goes on sounding and is heard from then.
    if (Muted() && !loop) return;
    Voice& v = FreeVoice();
    v.trackGain = track->gain.load(std::memory_order_relaxed);
    v.track = std::move(track);
    v.role = Role::Effect;
    v.current = true;
    v.loop = loop;
    // Taking over from another effect, it fades in as that one fades out: the two together
    // are never louder than the louder of them.
    if (overEffect) v.gain = 0;
    const bool overMusic = std::any_of(voices_.begin(), voices_.end(),
                                       [](const Voice& o) { return o.role == Role::Music && o.Sounding(); });
    if (overMusic && duck_ > kDuckGain)
        v.delay = static_cast<std::size_t>(std::ceil((duck_ - kDuckGain) / kDuckStep - 0.01f));
    if (!Muted()) silentFrames_ = 0;
}

void Mixer::StopEffect() {
    ReleaseFinished();
    FadeOutCurrent(Role::Effect, AtSilence::Drop);
}

bool Mixer::EffectSounding() const {
    return std::any_of(voices_.begin(), voices_.end(),
                       [](const Voice& v) { return v.role == Role::Effect && v.Sounding(); });
}

void Mixer::SetLevel(int percent) {
    masterTarget_ = LevelGain(percent);
    // The whole way in one fade's time: a fixed step would make a fade at a low level a click.
    masterStep_ = std::max(std::abs(masterTarget_ - master_), 1e-6f) / static_cast<float>(kFadeFrames);
}

bool Mixer::Silent() const {
    return Muted() ||
           std::none_of(voices_.begin(), voices_.end(), [](const Voice& v) { return v.Sounding(); });
}

bool Mixer::MayClose() const {
    return silentFrames_ >= kIdleCloseFrames && (Muted() || !MusicPaused());
}

void Mixer::ReleaseFinished() {
    for (Voice& v : voices_) {
        if (v.finished) v = Voice{};
    }
}

void Mixer::MixVoice(Voice& v, float* acc, const float* duck, std::size_t frames) {
    const PcmTrack& t = *v.track;
    const std::size_t total = t.Frames();
    const std::int16_t* s = t.samples.data();
    std::size_t i = std::min(v.delay, frames);
    v.delay -= i;
    const float trackGain = t.gain.load(std::memory_order_relaxed);
    for (; i < frames; ++i) {
        if (v.frame >= total) {
            if (!v.loop || total == 0) {
                v.finished = true;
                return;
            }
            v.frame = 0;
        }
        // A piece still being rendered waits where it is rather than skip ahead.
        if (v.frame >= t.ready.load(std::memory_order_acquire)) return;
        if (v.gain != v.target) v.gain = Toward(v.gain, v.target);
        if (v.trackGain != trackGain) v.trackGain = Toward(v.trackGain, trackGain, kTrackGainStep);
        const float gain = (duck != nullptr ? v.gain * duck[i] : v.gain) * v.trackGain;
        acc[2 * i] += static_cast<float>(s[2 * v.frame]) * gain;
        acc[2 * i + 1] += static_cast<float>(s[2 * v.frame + 1]) * gain;
        ++v.frame;
        if (v.gain == 0 && v.target == 0) {
            if (v.atSilence == AtSilence::Hold) {
                v.held = true;
                v.atSilence = AtSilence::Continue;
            } else {
                v.finished = true;
            }
            return;
        }
    }
}

void Mixer::Mix(std::int16_t* out, std::size_t frames) {
    while (frames > 0) {
        const std::size_t n = std::min(frames, kBlockFrames);
        std::array<float, 2 * kBlockFrames> acc{};
        std::array<float, kBlockFrames> duck;
        const bool effect = std::any_of(voices_.begin(), voices_.end(), [](const Voice& v) {
            return v.role == Role::Effect && v.Sounding();
        });
        for (std::size_t i = 0; i < n; ++i) {
            duck_ = effect ? Toward(duck_, kDuckGain, kDuckStep) : Toward(duck_, 1, kUnduckStep);
            duck[i] = duck_;
        }
        bool any = false;
        for (Voice& v : voices_) {
            if (!v.Sounding()) continue;
            any = true;
            MixVoice(v, acc.data(), v.role == Role::Music ? duck.data() : nullptr, n);
        }
        for (std::size_t i = 0; i < n; ++i) {
            if (master_ != masterTarget_) master_ = Toward(master_, masterTarget_, masterStep_);
            const float left = acc[2 * i] * master_, right = acc[2 * i + 1] * master_;
            const float peak = std::max(std::abs(left), std::abs(right));
            const float wanted = peak > kCeiling ? kCeiling / peak : 1.0f;
            limit_ = wanted < limit_ ? wanted : limit_ + (1.0f - limit_) * kLimiterRelease;
            limit_ = std::min(limit_, wanted);
            out[2 * i] = static_cast<std::int16_t>(std::lround(left * limit_));
            out[2 * i + 1] = static_cast<std::int16_t>(std::lround(right * limit_));
        }
        silentFrames_ = any && !Muted() ? 0 : silentFrames_ + n;
        out += 2 * n;
        frames -= n;
    }
}

}  // namespace zarvo::platform
