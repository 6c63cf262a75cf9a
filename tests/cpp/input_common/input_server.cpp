/*
 * Runs input_server.py as a child server for a test and reads back what it served. The constructor
 * writes the routes table to a private directory and starts the server with a log path there. That
 * log file is the channel back: requests() parses it afresh on each call, and settled_requests()
 * and requests_of() build on it. make_test_certificates() prepares the files an HTTPS server
 * needs, so it has to run before the constructor.
 */
#include "input_server.h"

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>

#include <curl/curl.h>
#include <nlohmann/json.hpp>

namespace ZMedia::test {

// The lookup is case-sensitive, so the name must be spelled as the server logged it.
std::string header(const ServedRequest &request, const std::string &name) {
    auto found = request.headers.find(name);
    return found == request.headers.end() ? "" : found->second;
}

InputServer::InputServer(const std::string &routes_json, const std::string &root, const std::string &cert,
                         const std::string &key) {
    // The temporary stream closes at the end of this statement, so the table is fully on disk
    // before the server starts.
    std::ofstream(dir_.path() / "routes.json") << routes_json;
    std::vector<std::string> args{"--routes", (dir_.path() / "routes.json").string(), "--log",
                                  (dir_.path() / "requests.log").string(), "--root", root};
    if (!cert.empty())
        args.insert(args.end(), {"--cert", cert, "--key", key});
    server_ = std::make_unique<TestServer>("input_server.py", args);
}

bool make_test_certificates(const std::filesystem::path &dir) {
    const std::string d = dir.string();
    const std::string key = " -newkey ec -pkeyopt ec_paramgen_curve:prime256v1 -nodes";
    // The steps are chained with &&, so the first failure gives a nonzero exit status. The address
    // goes into subjectAltName because clients check an IP address there, not against the CN.
    const std::string script =
        "(openssl req -x509" + key + " -keyout " + d + "/ca.key -out " + d + "/ca.pem -days 2 -subj /CN=test-ca" +
        " && openssl req" + key + " -keyout " + d + "/server.key -out " + d + "/server.csr -subj /CN=server" +
        " && printf 'subjectAltName=IP:127.0.0.1' > " + d + "/server.ext" + " && openssl x509 -req -in " + d +
        "/server.csr -CA " + d + "/ca.pem -CAkey " + d + "/ca.key -CAcreateserial -days 2 -extfile " + d +
        "/server.ext -out " + d + "/server.pem) >/dev/null 2>&1";
    return std::system(script.c_str()) == 0;
}


std::vector<ServedRequest> InputServer::requests() const {
    std::vector<ServedRequest> out;
    std::ifstream in(dir_.path() / "requests.log");
    for (std::string line; std::getline(in, line);) {
        // A line caught half written does not parse; it is skipped here and read whole by a later
        // call.
        nlohmann::json entry = nlohmann::json::parse(line, nullptr, false);
        if (entry.is_discarded())
            continue;
        ServedRequest request;
        request.time = entry.value("time", 0.0);
        request.path = entry.value("path", "");
        // A missing or non-numeric status becomes 0.
        request.status = entry["status"].is_number() ? entry["status"].get<int>() : 0;
        for (auto &[key, value] : entry["headers"].items())
            request.headers[key] = value.get<std::string>();
        request.body = entry.value("body", "");
        request.body_not_utf8 = entry.value("body_not_utf8", false);
        out.push_back(request);
    }
    return out;
}

std::vector<ServedRequest> InputServer::settled_requests(size_t expected) const {
    // Waits at most about 2 s (200 times 10 ms), then 100 ms more for surplus requests. It can
    // return fewer than expected, so callers check the size.
    for (int i = 0; i < 200 && requests().size() < expected; ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    return requests();
}

std::vector<ServedRequest> InputServer::requests_of(const std::string &path) const {
    std::vector<ServedRequest> out;
    // Matches by prefix: "/a" also finds "/a?x=1" and "/ab".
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
    // An HTTP error such as 404 is still a completed transfer and is returned as 404; status stays
    // 0 when the transfer itself fails.
    if (curl_easy_perform(curl) == CURLE_OK)
        curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    curl_easy_cleanup(curl);
    return static_cast<int>(status);
}

}  // namespace ZMedia::test
