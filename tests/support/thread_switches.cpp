#include "thread_switches.h"

#include <dirent.h>

#include <fstream>
#include <thread>

namespace ZMedia::test {

std::set<std::string> thread_ids() {
    // ThreadSanitizer starts its helper thread with the first thread made:
    // make one, so that the helper is among those listed.
    std::thread([] {}).join();
    std::set<std::string> ids;
    if (DIR *tasks = opendir("/proc/self/task")) {
        while (dirent *entry = readdir(tasks))
            if (entry->d_name[0] != '.')
                ids.insert(entry->d_name);
        closedir(tasks);
    }
    return ids;
}

long voluntary_switches(const std::set<std::string> &except) {
    long total = 0;
    for (const std::string &id : thread_ids()) {
        if (except.count(id))
            continue;
        std::ifstream status("/proc/self/task/" + id + "/status");
        for (std::string line; std::getline(status, line);)
            if (line.rfind("voluntary_ctxt_switches:", 0) == 0)
                total += std::stol(line.substr(line.find(':') + 1));
    }
    return total;
}

}  // namespace ZMedia::test
