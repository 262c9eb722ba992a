#pragma once
#include <QtGlobal>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

// Root writes into read-only files and folders; while this lives, the calling thread
// gives up that power (the capabilities stay permitted and come back afterwards), so a
// read-only file is read-only for root too.
class WithoutOverride {
public:
    WithoutOverride()
    {
        if (capget(&header_, saved_) != 0)
            return;
        __user_cap_data_struct lowered[2] = {saved_[0], saved_[1]};
        const quint32 powers = (1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER);
        lowered[0].effective &= ~powers;
        active_ = capset(&header_, lowered) == 0;
    }
    ~WithoutOverride()
    {
        if (active_)
            capset(&header_, saved_);
    }
    WithoutOverride(const WithoutOverride&) = delete;
    WithoutOverride& operator=(const WithoutOverride&) = delete;

private:
    static int capget(__user_cap_header_struct* h, __user_cap_data_struct* d) { return int(syscall(SYS_capget, h, d)); }
    static int capset(__user_cap_header_struct* h, __user_cap_data_struct* d) { return int(syscall(SYS_capset, h, d)); }
    __user_cap_header_struct header_{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct saved_[2]{};
    bool active_ = false;
};
