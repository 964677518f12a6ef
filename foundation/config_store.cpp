#include "foundation/config_store.h"

#include <cerrno>
#include <filesystem>
#include <pugixml.hpp>
#include <sstream>
#include <system_error>

#include "foundation/config_values.h"
#include "platform/file_io.h"

namespace tx {
namespace {

constexpr const char* kRoot = "CONFIG";
constexpr const char* kLogName = "ConfigStore";

namespace fs = std::filesystem;

bool Exists(const std::string& path) {
    std::error_code ec;
    return fs::exists(path, ec);
}

// Copies `from` to `to` unless `to` exists, then deletes `from`.
bool AdoptLegacyFile(const std::string& from, const std::string& to) {
    std::error_code ec;
    if (from.empty() || !fs::is_regular_file(from, ec)) {
        return false;
    }
    if (!fs::copy_file(from, to, fs::copy_options::none, ec)) {
        return false;
    }
    fs::remove(from, ec);
    return true;
}

}  // namespace

ConfigStore::ConfigStore(Logger& log, FileIo& files)
    : log_(log), files_(files), doc_(std::make_unique<pugi::xml_document>()) {}

ConfigStore::~ConfigStore() = default;

void ConfigStore::open(const std::string& configPath, const std::string& legacyPath) {
    std::lock_guard lock(mutex_);
    path_ = configPath;
    if (!loadLocked() && AdoptLegacyFile(legacyPath, path_)) {
        loadLocked();
    }
    if (!doc_->child(kRoot)) {
        doc_->reset();
        doc_->append_child(kRoot);
        (void)saveLocked();
    }
}

// Loads the file into the document; a file that cannot be read, does not parse or has another
// root is moved aside so it is never overwritten.
bool ConfigStore::loadLocked() {
    const Result<std::string> text = files_.readFile(path_);
    if (!text) {
        if (text.error().code != ENOENT && Exists(path_)) {
            keepAsideLocked(text.message());
        }
        return false;
    }
    auto loaded = std::make_unique<pugi::xml_document>();
    const pugi::xml_parse_result result = loaded->load_buffer(text->data(), text->size());
    if (!result || !loaded->child(kRoot)) {
        keepAsideLocked(result ? std::string("no ") + kRoot + " root"
                               : std::string(result.description()));
        return false;
    }
    doc_ = std::move(loaded);
    return true;
}

void ConfigStore::keepAsideLocked(const std::string& reason) {
    const std::string aside = path_ + ".bad";
    (void)files_.renameFile(path_, aside);
    log_.trace(kLogName, "Unreadable configuration file (" + reason + ") kept as " + aside);
}

std::string ConfigStore::read(ConfigKey key) const {
    std::lock_guard lock(mutex_);
    return doc_->child(kRoot).child(key.section).attribute(key.key).value();
}

bool ConfigStore::readYesNo(ConfigKey key, bool fallback) const {
    return ParseYesNo(read(key), fallback);
}

int ConfigStore::readNumber(ConfigKey key, int fallback) const {
    return ParseNumber(read(key), fallback);
}

void ConfigStore::write(ConfigKey key, std::string_view value) {
    std::lock_guard lock(mutex_);
    pugi::xml_node root = doc_->child(kRoot);
    if (!root) {
        root = doc_->append_child(kRoot);
    }
    pugi::xml_node section = root.child(key.section);
    if (!section) {
        section = root.append_child(key.section);
    }
    pugi::xml_attribute attribute = section.attribute(key.key);
    if (!attribute) {
        attribute = section.append_attribute(key.key);
    }
    attribute.set_value(std::string(value).c_str());
}

void ConfigStore::writeYesNo(ConfigKey key, bool value) {
    write(key, YesNoText(value));
}

void ConfigStore::writeNumber(ConfigKey key, int64_t value) {
    write(key, NumberText(value));
}

void ConfigStore::remove(ConfigKey key) {
    std::lock_guard lock(mutex_);
    pugi::xml_node section = doc_->child(kRoot).child(key.section);
    if (section) {
        section.remove_attribute(key.key);
    }
}

Status ConfigStore::save() {
    std::lock_guard lock(mutex_);
    return saveLocked();
}

Status ConfigStore::saveLocked() {
    std::ostringstream out;
    doc_->save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    const std::string text = out.str();
    Status written = files_.writeAtomically(path_, text);
    if (!written) {
        log_.trace(kLogName, "Cannot save the configuration: " + written.message());
        return written;
    }
    // What was written, read back as a load of the file would read it.
    auto saved = std::make_unique<pugi::xml_document>();
    if (saved->load_buffer(text.data(), text.size())) {
        doc_ = std::move(saved);
    }
    return Status::ok();
}

}  // namespace tx
