#include "input_server.h"

#include <chrono>
#include <fstream>
#include <thread>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

namespace ZMedia::test {

std::string header(const ServedRequest &request, const std::string &name) {
    auto found = request.headers.find(name);
    return found == request.headers.end() ? "" : found->second;
}

InputServer::InputServer(const std::string &routes_json, const std::string &root) {
    std::ofstream(dir_.path() / "routes.json") << routes_json;
    server_ = std::make_unique<TestServer>(
        "input_server.py",
        std::vector<std::string>{"--routes", (dir_.path() / "routes.json").string(), "--log",
                                 (dir_.path() / "requests.log").string(), "--root", root});
}


std::vector<ServedRequest> InputServer::requests() const {
    std::vector<ServedRequest> out;
    std::ifstream in(dir_.path() / "requests.log");
    for (std::string line; std::getline(in, line);) {
        nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_discarded())
            continue;
        ServedRequest request;
        request.time = entry.value("time", 0.0);
        request.path = entry.value("path", "");
        request.status = entry["status"].is_number() ? entry["status"].get<int>() : 0;
        for (auto &[key, value] : entry["headers"].items())
            request.headers[key] = value.get<std::string>();
        out.push_back(request);
    }
    return out;
}

std::vector<ServedRequest> InputServer::settled_requests(size_t expected) const {
    for (int i = 0; i < 200 && requests().size() < expected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return requests();
}

std::vector<ServedRequest> InputServer::requests_of(const std::string &path) const {
    std::vector<ServedRequest> out;
    for (ServedRequest &request : requests())
        if (request.path.compare(0, path.size(), path) == 0)
            out.push_back(request);
    return out;
}

int InputServer::get(const std::string &path) const {
    CURL *curl = curl_easy_init();
    if (!curl)
        return 0;
    std::string full = url() + path;
    curl_easy_setopt(curl, CURLOPT_URL, full.c_str());
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, 3000L);
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    long status = 0;
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return static_cast<int>(status);
}

}  // namespace ZMedia::test
