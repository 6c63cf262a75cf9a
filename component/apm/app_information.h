/*
 * Carries three identity strings that are set at construction and have no setters. The getters
 * return references into the object, so these must not outlive it.
 */
#pragma once

#include <string>

namespace ZMedia {

// The application's identity, built by the platform's init function.
class AppInformation {
public:
    // The version comes second here but last among the members; all are strings, so swapped
    // arguments still compile.
    AppInformation(std::string app_id, std::string app_version, std::string author_id)
        : app_id_(std::move(app_id)), author_id_(std::move(author_id)), app_version_(std::move(app_version)) {}

    const std::string &app_id() const { return app_id_; }
    const std::string &author_id() const { return author_id_; }
    const std::string &app_version() const { return app_version_; }

private:
    std::string app_id_;
    std::string author_id_;
    std::string app_version_;
};

}  // namespace ZMedia
