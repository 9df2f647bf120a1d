/*
 * Reads a VST3 module's factory the way a host inspects it before creating anything. read() opens
 * the bundle's module, and readFactory takes the vendor and, for each class index, the richer
 * PClassInfo2 when the factory offers IPluginFactory2, else the basic PClassInfo. describe()
 * prints it all, showing each class ID as four hex words.
 */
#include "ModuleFactory.h"

#include "Vst3Module.h"

namespace
{
constexpr int bytesPerWord = 4;

// The 16-byte ID is read as four 32-bit words, most significant byte first, so each printed hex
// word matches the ID's bytes in order.
std::array<juce::uint32, 4> classIdWords (const Steinberg::TUID cid)
{
    // Outside Windows the SDK stores each word of a class ID with its most significant byte first.
    std::array<juce::uint32, 4> words{};

    for (size_t word = 0; word < words.size(); ++word)
        words[word] = juce::ByteOrder::bigEndianInt (cid + word * bytesPerWord);

    return words;
}

ModuleFactory::ClassInfo classInfoAt (Steinberg::IPluginFactory& factory,
                                      Steinberg::IPluginFactory2* factory2, Steinberg::int32 index)
{
    ModuleFactory::ClassInfo result;
    Steinberg::PClassInfo2 info2{};

    // Version, sub-categories and SDK version exist only in PClassInfo2, so a class read through
    // the fallback keeps them empty. A class that neither call returns keeps an empty entry with
    // an all-zero ID.
    if (factory2 != nullptr && factory2->getClassInfo2 (index, &info2) == Steinberg::kResultOk)
    {
        result.id = classIdWords (info2.cid);
        result.category = info2.category;
        result.name = info2.name;
        result.subCategories = info2.subCategories;
        result.version = info2.version;
        result.sdkVersion = info2.sdkVersion;
        return result;
    }

    Steinberg::PClassInfo info{};

    if (factory.getClassInfo (index, &info) == Steinberg::kResultOk)
    {
        result.id = classIdWords (info.cid);
        result.category = info.category;
        result.name = info.name;
    }

    return result;
}

ModuleFactory readFactory (Steinberg::IPluginFactory& factory)
{
    ModuleFactory result;

    Steinberg::PFactoryInfo info{};
    if (factory.getFactoryInfo (&info) == Steinberg::kResultOk)
        result.vendor = info.vendor;

    Steinberg::IPluginFactory2* factory2 = nullptr;
    // queryInterface hands back a referenced pointer, or leaves it null when the factory lacks the
    // interface; that reference is released after every class has been read.
    factory.queryInterface (Steinberg::IPluginFactory2_iid, reinterpret_cast<void**> (&factory2));

    for (Steinberg::int32 index = 0; index < factory.countClasses(); ++index)
        result.classes.push_back (classInfoAt (factory, factory2, index));

    if (factory2 != nullptr)
        factory2->release();

    return result;
}

juce::String hexWord (juce::uint32 word)
{
    constexpr int hexDigits = 8;
    // The value is padded to eight digits and upper-cased, so 0xabc prints as 0x00000ABC.
    return "0x" + juce::String::toHexString (static_cast<int> (word))
                      .paddedLeft ('0', hexDigits)
                      .toUpperCase();
}
} // namespace

std::optional<ModuleFactory> ModuleFactory::read (const juce::File& bundle)
{
    juce::String error;
    const auto module = Vst3Module::open (bundle, error);

    if (module == nullptr)
        return {};

    return readFactory (module->getFactory());
}

juce::String ModuleFactory::describe() const
{
    juce::String text;
    text << "factory vendor: " << vendor << "\n"
         << "factory classes: " << static_cast<int> (classes.size()) << "\n";

    for (const auto& info : classes)
        text << "  \"" << info.category << "\": name \"" << info.name << "\", sub-categories \""
             << info.subCategories << "\", version \"" << info.version << "\", sdk \""
             << info.sdkVersion << "\"\n    class id " << hexWord (info.id[0]) << " "
             << hexWord (info.id[1]) << " " << hexWord (info.id[2]) << " " << hexWord (info.id[3])
             << "\n";

    return text;
}
