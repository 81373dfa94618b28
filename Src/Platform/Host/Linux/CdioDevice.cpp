// libcdio for the table of contents, the tray and the audio; the drive's own status (tray open,
// no disc, a disc swapped) comes from the Linux CD-ROM driver's status calls on a file of ours,
// which answer at once without reading the disc.
#include "CdioDevice.h"

#include <cdio/cdio.h>
#include <cdio/paranoia/cdda.h>
#include <cdio/paranoia/paranoia.h>
#include <errno.h>
#include <fcntl.h>
#include <linux/cdrom.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cstring>

#include "CdToc.h"

namespace vorn::host {

namespace {

struct CdioCloser {
    void operator()(CdIo_t* cdio) const { cdio_destroy(cdio); }
};
using CdioHandle = std::unique_ptr<CdIo_t, CdioCloser>;

std::optional<CdDisc> tocOf(CdIo_t* cdio) {
    track_t first = cdio_get_first_track_num(cdio);
    track_t count = cdio_get_num_tracks(cdio);
    if (first == CDIO_INVALID_TRACK || count == CDIO_INVALID_TRACK || count == 0) {
        return std::nullopt;
    }
    std::vector<TocEntry> entries;
    for (track_t t = first; t < first + count; ++t) {
        entries.push_back(TocEntry{.lsn = cdio_get_track_lsn(cdio, t),
                                   .audio = cdio_get_track_format(cdio, t) == TRACK_FORMAT_AUDIO});
    }
    return discFromToc(entries, cdio_get_track_lsn(cdio, CDIO_CDROM_LEADOUT_TRACK));
}

// The paranoia reader over an open libcdio handle, from a frame on. Full checking, but allowed
// to skip what cannot be read, so that a scratch costs a moment of silence rather than the music.
class ParanoiaSource final : public CdSampleSource {
public:
    static std::unique_ptr<ParanoiaSource> open(CdIo_t* cdio, std::uint32_t frame) {
        auto source = std::unique_ptr<ParanoiaSource>(new ParanoiaSource());
        source->drive_ = cdio_cddap_identify_cdio(cdio, CDDA_MESSAGE_FORGETIT, nullptr);
        if (source->drive_ == nullptr || cdio_cddap_open(source->drive_) != 0) return nullptr;
        // A slow drive is a quiet one; playing needs no more than real time.
        cdio_cddap_speed_set(source->drive_, 4);
        source->paranoia_ = cdio_paranoia_init(source->drive_);
        if (source->paranoia_ == nullptr) return nullptr;
        cdio_paranoia_modeset(source->paranoia_, PARANOIA_MODE_FULL ^ PARANOIA_MODE_NEVERSKIP);
        if (cdio_paranoia_seek(source->paranoia_, static_cast<std::int32_t>(frame), SEEK_SET) < 0) {
            return nullptr;
        }
        return source;
    }
    ~ParanoiaSource() override {
        if (paranoia_ != nullptr) cdio_paranoia_free(paranoia_);
        if (drive_ != nullptr) cdio_cddap_close_no_free_cdio(drive_);
    }

    bool read(std::int16_t* samples) override {
        std::int16_t* frame = cdio_paranoia_read_limited(paranoia_, nullptr, 3);
        if (frame == nullptr) return false;
        std::memcpy(samples, frame, kCdFrameSamples * sizeof(std::int16_t));
        return true;
    }

private:
    ParanoiaSource() = default;
    cdrom_drive_t* drive_ = nullptr;
    cdrom_paranoia_t* paranoia_ = nullptr;
};

class CdioDrive final : public CdDevice {
public:
    CdioDrive(std::string device, int statusFd) : device_(std::move(device)), fd_(statusFd) {}
    ~CdioDrive() override {
        cdio_.reset();
        if (fd_ >= 0) close(fd_);
    }

    CdMediaStatus status() override {
        switch (ioctl(fd_, CDROM_DRIVE_STATUS, CDSL_CURRENT)) {
            case CDS_DISC_OK: return CdMediaStatus::Ready;
            case CDS_TRAY_OPEN: return CdMediaStatus::TrayOpen;
            case CDS_NO_DISC: return CdMediaStatus::NoDisc;
            case CDS_DRIVE_NOT_READY: return CdMediaStatus::NotReady;
            default:
                return errno == ENODEV || errno == ENXIO ? CdMediaStatus::Gone
                                                         : CdMediaStatus::NotReady;
        }
    }

    bool mediaChanged() override { return ioctl(fd_, CDROM_MEDIA_CHANGED, CDSL_CURRENT) == 1; }

    // libcdio keeps the table it read first: a new disc needs a new handle.
    std::optional<CdDisc> readToc() override {
        cdio_.reset(cdio_open(device_.c_str(), DRIVER_LINUX));
        if (!cdio_) return std::nullopt;
        return tocOf(cdio_.get());
    }

    std::unique_ptr<CdSampleSource> audioFrom(std::uint32_t frame) override {
        if (!cdio_) return nullptr;
        return ParanoiaSource::open(cdio_.get(), frame);
    }

    void eject() override {
        cdio_.reset();
        cdio_eject_media_drive(device_.c_str());
    }

    void closeTray() override {
        driver_id_t driver = DRIVER_LINUX;
        cdio_close_tray(device_.c_str(), &driver);
    }

private:
    std::string device_;
    int fd_;
    CdioHandle cdio_;
};

class CdioImage final : public CdDevice {
public:
    explicit CdioImage(CdioHandle cdio) : cdio_(std::move(cdio)) {}

    CdMediaStatus status() override { return CdMediaStatus::Ready; }
    bool mediaChanged() override { return false; }
    std::optional<CdDisc> readToc() override { return tocOf(cdio_.get()); }
    std::unique_ptr<CdSampleSource> audioFrom(std::uint32_t frame) override {
        return ParanoiaSource::open(cdio_.get(), frame);
    }
    void eject() override {}
    void closeTray() override {}

private:
    CdioHandle cdio_;
};

}  // namespace

std::vector<std::string> cdioDrives() {
    std::vector<std::string> names;
    char** devices = cdio_get_devices(DRIVER_LINUX);
    if (devices == nullptr) return names;
    for (char** device = devices; *device != nullptr; ++device) names.emplace_back(*device);
    cdio_free_device_list(devices);
    return names;
}

std::unique_ptr<CdDevice> openCdioDrive(const std::string& device, CdClaim& outcome) {
    // Non-blocking: the call returns at once, whether or not there is a disc.
    int fd = open(device.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        outcome = errno == EBUSY ? CdClaim::Busy : CdClaim::NoDrive;
        return nullptr;
    }
    outcome = CdClaim::Granted;
    return std::make_unique<CdioDrive>(device, fd);
}

std::unique_ptr<CdDevice> openCdioImage(const std::string& cueSheet) {
    CdioHandle cdio(cdio_open(cueSheet.c_str(), DRIVER_BINCUE));
    if (!cdio) return nullptr;
    return std::make_unique<CdioImage>(std::move(cdio));
}

}  // namespace vorn::host
