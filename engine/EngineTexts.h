#pragma once

#include <string>

namespace tessarin {

// The engine's fixed texts, in the locale's character set like the rows they
// are joined to.
struct EngineTexts {
    EngineTexts();

    std::string countSuffix; // "(文件个数)"
    std::string totalPrefix; // "共检查文件数为："
    std::string errorsPrefix; // "其中共有"
    std::string errorsSuffix; // "处错误，请仔细检查。"
    std::string linePrefix; // "(第"
    std::string lineSuffix; // "行格式错误)"
    std::string unreadable; // "(无法读取)"
    std::string noChecks; // "(没有可检查的行)"
};

} // namespace tessarin
