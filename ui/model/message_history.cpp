#include "ui/model/message_history.h"

#include <pugixml.hpp>
#include <sstream>
#include <utility>

#include "foundation/ascii_text.h"

namespace tx {
namespace {

constexpr const char* kRoot = "messagehistory";
constexpr const char* kLogName = "[MessageHistory]";

pugi::xml_node MessagesOf(pugi::xml_node root, std::string_view projectId) {
    for (pugi::xml_node messages : root.children("messages")) {
        if (projectId == messages.attribute("projectid").value()) {
            return messages;
        }
    }
    return {};
}

bool HoldsText(pugi::xml_node messages, std::string_view text) {
    const std::string_view trimmed = Trim(text);
    for (pugi::xml_node message : messages.children("message")) {
        if (Trim(message.child_value()) == trimmed) {
            return true;
        }
    }
    return false;
}

size_t CountMessages(pugi::xml_node messages) {
    size_t count = 0;
    for (pugi::xml_node message : messages.children("message")) {
        (void)message;
        ++count;
    }
    return count;
}

}  // namespace

MessageHistory::MessageHistory(std::string path, Logger& log, FileIo& files)
    : path_(std::move(path)),
      log_(log),
      files_(files),
      document_(std::make_unique<pugi::xml_document>()) {}

MessageHistory::~MessageHistory() = default;

Status MessageHistory::load() {
    document_->reset();
    const Result<std::string> text = files_.readFile(path_);
    if (text) {
        const pugi::xml_parse_result parsed =
            document_->load_buffer(text.value().data(), text.value().size());
        if (parsed && document_->document_element().name() == std::string_view(kRoot)) {
            return Status::ok();
        }
        log_.main(kLogName, "The message history cannot be read; it starts again empty");
    }
    document_->reset();
    document_->append_child(kRoot);
    return save();
}

Status MessageHistory::add(std::string_view projectId, std::string_view text) {
    pugi::xml_node root = document_->child(kRoot);
    if (!root) {
        root = document_->append_child(kRoot);
    }
    pugi::xml_node messages = MessagesOf(root, projectId);
    if (messages && HoldsText(messages, text)) {
        return Status::ok();
    }
    if (!messages) {
        messages = root.append_child("messages");
        messages.append_attribute("projectid").set_value(std::string(projectId).c_str());
    }
    messages.append_child("message").text().set(std::string(text).c_str());
    for (size_t count = CountMessages(messages); count > kMessageHistoryLimit; --count) {
        messages.remove_child(messages.child("message"));
    }
    return save();
}

std::vector<std::string> MessageHistory::read(std::string_view projectId) const {
    std::vector<std::string> texts;
    const pugi::xml_node messages = MessagesOf(document_->child(kRoot), projectId);
    for (pugi::xml_node message : messages.children("message")) {
        if (texts.size() == kMessageHistoryLimit) {
            break;
        }
        if (!Trim(message.child_value()).empty()) {
            texts.emplace_back(message.child_value());
        }
    }
    return texts;
}

Status MessageHistory::save() {
    std::ostringstream out;
    document_->save(out, "\t", pugi::format_default, pugi::encoding_utf8);
    Status written = files_.writeAtomically(path_, out.str());
    if (!written) {
        log_.main(kLogName, "Cannot save the message history: " + written.message());
    }
    return written;
}

}  // namespace tx
