/*
 * Simulates sound playback with flags and a log, without audio. The backend makes sounds that hold
 * a reference to it, enter its live list and write to its log, so it must outlive them. Each sound
 * logs a call before changing state, so the entry carries the path held until then. Lookups go by
 * that path.
 */
#include "support/FakeSoundBackend.h"

#include <algorithm>

FakeSound::FakeSound(FakeSoundBackend& backend) : backend(backend) {
    backend.live.push_back(this);
}

FakeSound::~FakeSound() {
    std::erase(backend.live, this);
}

bool FakeSound::loadSample(const char* path, int32_t volume, bool loop, int32_t instances) {
    // The volume is only logged here; the volume field changes through setVolume alone.
    backend.calls.record("loadSample", loadedPath, path, volume, loop, instances);
    return load(path);
}

bool FakeSound::loadStream(const char* path) {
    backend.calls.record("loadStream", loadedPath, path);
    return load(path);
}

void FakeSound::freeSound() {
    backend.calls.record("freeSound", loadedPath);
    // Cleared after logging, so the entry still names the freed file, while find() no longer
    // matches this sound to it.
    loadedPath.clear();
    playing = false;
}

void FakeSound::setVolume(int32_t newVolume) {
    backend.calls.record("setVolume", loadedPath, newVolume);
    volume = newVolume;
}

void FakeSound::setLoop(bool loop) {
    backend.calls.record("setLoop", loadedPath, loop);
}

void FakeSound::playSample() {
    backend.calls.record("playSample", loadedPath);
    playing = true;
}

void FakeSound::stopSample() {
    backend.calls.record("stopSample", loadedPath);
    playing = false;
}

bool FakeSound::isPlaying() {
    backend.calls.record("isPlaying", loadedPath);
    // A paused stream reports false though playing stays true, so unpausing makes it report true
    // again.
    return playing && !paused;
}

void FakeSound::playStream(bool loop) {
    backend.calls.record("playStream", loadedPath, loop);
    playing = true;
    paused = false;
}

void FakeSound::stopStream() {
    backend.calls.record("stopStream", loadedPath);
    playing = false;
}

void FakeSound::pauseStream(bool pause) {
    backend.calls.record("pauseStream", loadedPath, pause);
    paused = pause;
}

bool FakeSound::load(const char* path) {
    if (!backend.files.contains(path)) {
        // A failed load keeps the earlier path and playing state.
        return false;
    }
    loadedPath = path;
    return true;
}

FakeSoundBackend::FakeSoundBackend() : previous(Lark::SetSoundBackend(this)) {
}

FakeSoundBackend::~FakeSoundBackend() {
    Lark::SetSoundBackend(previous);
}

std::unique_ptr<Lark::SlotSound> FakeSoundBackend::makeSound() {
    calls.record("makeSound");
    return std::make_unique<FakeSound>(*this);
}

void FakeSoundBackend::setGlobalVolumes(int32_t music, int32_t sound) {
    calls.record("setGlobalVolumes", music, sound);
}

void FakeSoundBackend::suspendAll() {
    calls.record("suspendAll");
}

void FakeSoundBackend::resumeAll() {
    calls.record("resumeAll");
}

FakeSound* FakeSoundBackend::find(const std::string& path) const {
    // Searched from the back, so of two sounds on one file the later made wins.
    const auto found =
            std::find_if(live.rbegin(), live.rend(), [&path](const FakeSound* sound) { return sound->path() == path; });
    return found != live.rend() ? *found : nullptr;
}

void FakeSoundBackend::addFilesUnder(const std::filesystem::path& root, const std::string& folder) {
    for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
        std::string name = std::filesystem::relative(entry.path(), root).generic_string();
        // Folders met on the way are added too; each entry goes in as "a/b" and "a\b".
        files.insert(name);
        std::replace(name.begin(), name.end(), '/', '\\');
        files.insert(name);
    }
}

std::vector<RecordedCall> FakeSoundBackend::callsOn(std::string_view call, const std::string& path) const {
    std::vector<RecordedCall> found = calls.named(call);
    // A sound's first load was logged with an empty path, so it is not found under the file it
    // loaded.
    std::erase_if(found, [&path](const RecordedCall& recorded) { return recorded.string(0) != path; });
    return found;
}
