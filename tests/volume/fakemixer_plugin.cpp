// A test-only ALSA control plugin that simulates mixer cards without sound hardware. alsa-lib
// loads it from the "lib" path of a generated configuration; the test loads the same file and
// lays out the cards through the functions below. alsa-lib makes a new instance for every
// handle it opens, so the cards live in static state shared by all instances.
//
// A test that runs the program in a process of its own names a state file in the card's
// configuration ("state"): the card is read from it at every open and written back at every
// change, one element a line: name, channels, minimum, maximum and the channels' values,
// separated by tabs.

#include "tests/volume/fakemixer.h"

#include <alsa/asoundlib.h>
#include <alsa/control_external.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

struct Element {
    std::string name;
    int channels;
    long minimum;
    long maximum;
    long values[2];
};

std::map<int, std::vector<Element>> cards;

Element* find(int card, const char* name)
{
    const auto found = cards.find(card);
    if (found == cards.end())
        return nullptr;
    for (Element& element : found->second) {
        if (element.name == name)
            return &element;
    }
    return nullptr;
}

struct Instance {
    snd_ctl_ext_t ext{};
    int card = 0;
    std::string stateFile; // empty when the test process holds the card itself
};

bool loadCard(int card, const std::string& path)
{
    std::ifstream in(path);
    if (!in)
        return false;
    std::vector<Element> elements;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream fields(line);
        Element element{};
        std::string number;
        if (!std::getline(fields, element.name, '\t'))
            continue;
        long values[5] = {};
        for (long& value : values) {
            if (std::getline(fields, number, '\t'))
                value = std::stol(number);
        }
        element.channels = static_cast<int>(values[0]);
        element.minimum = values[1];
        element.maximum = values[2];
        element.values[0] = values[3];
        element.values[1] = values[4];
        elements.push_back(element);
    }
    cards[card] = elements;
    return true;
}

// Written beside the file and renamed over it: a test reads the file while the bar sets
// levels, and must never see it empty or half written.
void saveCard(int card, const std::string& path)
{
    const std::string written = path + ".new";
    {
        std::ofstream out(written, std::ios::trunc);
        for (const Element& e : cards[card])
            out << e.name << '\t' << e.channels << '\t' << e.minimum << '\t' << e.maximum << '\t'
                << e.values[0] << '\t' << e.values[1] << '\n';
    }
    std::rename(written.c_str(), path.c_str());
}

// The card an instance stands for; empty when the test has removed it meanwhile.
std::vector<Element>* elementsOf(snd_ctl_ext_t* ext)
{
    const auto found = cards.find(static_cast<Instance*>(ext->private_data)->card);
    return found == cards.end() ? nullptr : &found->second;
}

Element* elementAt(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key)
{
    std::vector<Element>* elements = elementsOf(ext);
    if (!elements || key >= elements->size())
        return nullptr;
    return &(*elements)[key];
}

void closeInstance(snd_ctl_ext_t* ext)
{
    delete static_cast<Instance*>(ext->private_data);
}

int elemCount(snd_ctl_ext_t* ext)
{
    const std::vector<Element>* elements = elementsOf(ext);
    return elements ? static_cast<int>(elements->size()) : 0;
}

int elemList(snd_ctl_ext_t* ext, unsigned int offset, snd_ctl_elem_id_t* id)
{
    const Element* element = elementAt(ext, offset);
    if (!element)
        return -EINVAL;
    snd_ctl_elem_id_set_interface(id, SND_CTL_ELEM_IFACE_MIXER);
    snd_ctl_elem_id_set_name(id, element->name.c_str());
    return 0;
}

snd_ctl_ext_key_t findElem(snd_ctl_ext_t* ext, const snd_ctl_elem_id_t* id)
{
    const std::vector<Element>* elements = elementsOf(ext);
    if (!elements)
        return SND_CTL_EXT_KEY_NOT_FOUND;
    const unsigned int numid = snd_ctl_elem_id_get_numid(id);
    if (numid > 0 && numid <= elements->size())
        return numid - 1;
    const char* name = snd_ctl_elem_id_get_name(id);
    for (std::size_t i = 0; i < elements->size(); ++i) {
        if ((*elements)[i].name == name)
            return i;
    }
    return SND_CTL_EXT_KEY_NOT_FOUND;
}

int getAttribute(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, int* type, unsigned int* access,
                 unsigned int* count)
{
    const Element* element = elementAt(ext, key);
    if (!element)
        return -EINVAL;
    *type = SND_CTL_ELEM_TYPE_INTEGER;
    *access = SND_CTL_EXT_ACCESS_READWRITE;
    *count = static_cast<unsigned int>(element->channels);
    return 0;
}

int getIntegerInfo(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* minimum, long* maximum,
                   long* step)
{
    const Element* element = elementAt(ext, key);
    if (!element)
        return -EINVAL;
    *minimum = element->minimum;
    *maximum = element->maximum;
    *step = 0;
    return 0;
}

int readInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* values)
{
    const Element* element = elementAt(ext, key);
    if (!element)
        return -ENODEV;
    for (int channel = 0; channel < element->channels; ++channel)
        values[channel] = element->values[channel];
    return 0;
}

int writeInteger(snd_ctl_ext_t* ext, snd_ctl_ext_key_t key, long* values)
{
    Element* element = elementAt(ext, key);
    if (!element)
        return -ENODEV;
    bool changed = false;
    for (int channel = 0; channel < element->channels; ++channel) {
        changed = changed || element->values[channel] != values[channel];
        element->values[channel] = values[channel];
    }
    const auto* instance = static_cast<Instance*>(ext->private_data);
    if (changed && !instance->stateFile.empty())
        saveCard(instance->card, instance->stateFile);
    return changed ? 1 : 0;
}

const snd_ctl_ext_callback_t callbacks = [] {
    snd_ctl_ext_callback_t c{};
    c.close = closeInstance;
    c.elem_count = elemCount;
    c.elem_list = elemList;
    c.find_elem = findElem;
    c.get_attribute = getAttribute;
    c.get_integer_info = getIntegerInfo;
    c.read_integer = readInteger;
    c.write_integer = writeInteger;
    return c;
}();

// The configuration names the simulated card with a field "card", and may name its state
// file with "state"; a card the test has not laid out does not exist.
int cardOf(snd_config_t* conf, long* card, std::string* stateFile)
{
    int found = -EINVAL;
    snd_config_iterator_t i;
    snd_config_iterator_t next;
    snd_config_for_each(i, next, conf)
    {
        snd_config_t* field = snd_config_iterator_entry(i);
        const char* id = nullptr;
        if (snd_config_get_id(field, &id) < 0)
            continue;
        const char* text = nullptr;
        if (std::strcmp(id, "card") == 0)
            found = snd_config_get_integer(field, card);
        else if (std::strcmp(id, "state") == 0 && snd_config_get_string(field, &text) == 0)
            *stateFile = text;
    }
    return found;
}

} // namespace

extern "C" {

void fakemixer_reset()
{
    cards.clear();
}

void fakemixer_add(int card, const char* name, int channels, long minimum, long maximum)
{
    cards[card].push_back({name, channels, minimum, maximum, {minimum, minimum}});
}

void fakemixer_set(int card, const char* name, int channel, long value)
{
    if (Element* element = find(card, name))
        element->values[channel] = value;
}

long fakemixer_get(int card, const char* name, int channel)
{
    const Element* element = find(card, name);
    return element ? element->values[channel] : -1;
}

SND_CTL_PLUGIN_DEFINE_FUNC(trellanefake)
{
    (void)root;
    long card = 0;
    std::string stateFile;
    if (cardOf(conf, &card, &stateFile) < 0)
        return -EINVAL;
    if (!stateFile.empty() && !loadCard(static_cast<int>(card), stateFile))
        return -ENODEV;
    if (cards.find(static_cast<int>(card)) == cards.end())
        return -ENODEV;

    auto* instance = new Instance;
    instance->card = static_cast<int>(card);
    instance->stateFile = stateFile;
    snd_ctl_ext_t& ext = instance->ext;
    ext.version = SND_CTL_EXT_VERSION;
    ext.card_idx = static_cast<int>(card);
    std::strcpy(ext.id, "Fake");
    std::strcpy(ext.driver, "Fake");
    std::strcpy(ext.name, "Fake mixer");
    std::strcpy(ext.longname, "Fake mixer for the volume tests");
    std::strcpy(ext.mixername, "Fake mixer");
    ext.poll_fd = -1;
    ext.callback = &callbacks;
    ext.private_data = instance;
    const int err = snd_ctl_ext_create(&ext, name, mode);
    if (err < 0) {
        delete instance;
        return err;
    }
    *handlep = ext.handle;
    return 0;
}

SND_CTL_PLUGIN_SYMBOL(trellanefake)
}
