// Runs before the game starts: the folder of settings, saves and the device id is the
// browser's IndexedDB, read in before main and written back whenever a file was replaced.
Module.preRun = Module.preRun || [];
Module.preRun.push(() => {
  const folder = "/koravelle-data";
  FS.mkdir(folder);
  FS.mount(IDBFS, {}, folder);
  addRunDependency("koravelle-data");
  FS.syncfs(true, (error) => {
    if (error) {
      console.warn("Stored progress could not be read: " + error);
    }
    removeRunDependency("koravelle-data");
  });
  // Writes are joined: one store at a time, and one more after it when files changed meanwhile.
  let storing = false;
  let again = false;
  Module.koravellePersist = () => {
    if (storing) {
      again = true;
      return;
    }
    storing = true;
    FS.syncfs(false, (error) => {
      storing = false;
      if (error) {
        console.warn("Progress could not be stored: " + error);
      }
      if (again) {
        again = false;
        Module.koravellePersist();
      }
    });
  };
  // True when everything replaced so far is in IndexedDB (the browser test waits for it).
  Module.koravelleStored = () => !storing && !again;
  // A page being closed stores what it still has.
  addEventListener("pagehide", () => Module.koravellePersist());
});
